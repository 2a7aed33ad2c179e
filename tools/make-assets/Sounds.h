// Synthesised sound effects and the engine loop: 44.1 kHz, 16-bit, mono.
#pragma once

#include <string>
#include <vector>

namespace kometora::art {

constexpr int SampleRate = 44100;  // samples per second

using TSignal = std::vector<double>;  // samples in [-1, 1]

struct TSoundDef {
  const char* FileName;  // without ".wav"
  TSignal (*Make)();
};

// The eleven effects by their file names, then "Motor".
const std::vector<TSoundDef>& SoundDefs();

// 16-bit PCM mono WAV. False on failure.
bool SaveWav(const TSignal& ASignal, const std::string& AFile);

}  // namespace kometora::art
