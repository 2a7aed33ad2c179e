// Generated sound files for the sound tests.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace kometora::test {

// Sets an environment variable of this process (SDL reads its driver there).
inline void SetEnv(const char* AName, const std::string& AValue) {
#ifdef _WIN32
  _putenv_s(AName, AValue.c_str());
#else
  setenv(AName, AValue.c_str(), 1);
#endif
}

inline void PutLe(std::ofstream& AOut, std::uint32_t AValue, int ABytes) {
  for (int I = 0; I < ABytes; ++I) AOut.put(static_cast<char>((AValue >> (8 * I)) & 0xFF));
}

// 16-bit mono PCM at 44.1 kHz.
inline void WriteWav(const std::string& APath, const std::vector<std::int16_t>& ASamples) {
  constexpr std::uint32_t Rate = 44100;
  std::ofstream Out(U8Path(APath), std::ios::binary);  // a narrow path is ANSI on Windows
  const auto DataBytes = static_cast<std::uint32_t>(ASamples.size() * 2);
  Out.write("RIFF", 4);
  PutLe(Out, 36 + DataBytes, 4);
  Out.write("WAVEfmt ", 8);
  PutLe(Out, 16, 4);
  PutLe(Out, 1, 2);  // PCM
  PutLe(Out, 1, 2);  // mono
  PutLe(Out, Rate, 4);
  PutLe(Out, Rate * 2, 4);
  PutLe(Out, 2, 2);
  PutLe(Out, 16, 2);
  Out.write("data", 4);
  PutLe(Out, DataBytes, 4);
  for (std::int16_t S : ASamples) PutLe(Out, static_cast<std::uint16_t>(S), 2);
}

inline std::vector<std::int16_t> Tone(double ASeconds, double AHz = 440.0,
                                      double AAmplitude = 12000.0) {
  const int Count = static_cast<int>(ASeconds * 44100);
  std::vector<std::int16_t> Samples(Count);
  for (int I = 0; I < Count; ++I)
    Samples[I] = static_cast<std::int16_t>(
        std::lround(AAmplitude * std::sin(2 * std::numbers::pi * AHz * I / 44100.0)));
  return Samples;
}

// A constant level: overlapping copies add up exactly.
inline std::vector<std::int16_t> Level(double ASeconds, std::int16_t AValue) {
  return std::vector<std::int16_t>(static_cast<size_t>(ASeconds * 44100), AValue);
}

}  // namespace kometora::test
