// The sound player's costs: Play inside the game step, and opening all 24
// devices at start-up. Runs on SDL's silent "dummy" driver unless
// SDL_AUDIODRIVER says otherwise.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/UMediaControl.h"
#include "sound/USound.h"

namespace {

using namespace kometora;

void PutLe(std::ofstream& AOut, std::uint32_t AValue, int ABytes) {
  for (int I = 0; I < ABytes; ++I) AOut.put(static_cast<char>((AValue >> (8 * I)) & 0xFF));
}

// A mono 16-bit tone at 44.1 kHz.
void WriteTone(const std::string& APath, double ASeconds, double AHz) {
  const auto Count = static_cast<std::uint32_t>(ASeconds * 44100);
  std::ofstream Out(APath, std::ios::binary);
  Out.write("RIFF", 4);
  PutLe(Out, 36 + Count * 2, 4);
  Out.write("WAVEfmt ", 8);
  PutLe(Out, 16, 4);     // format block size
  PutLe(Out, 1, 2);      // PCM
  PutLe(Out, 1, 2);      // mono
  PutLe(Out, 44100, 4);  // frames per second
  PutLe(Out, 88200, 4);  // bytes per second
  PutLe(Out, 2, 2);      // bytes per frame
  PutLe(Out, 16, 2);     // bits per sample
  Out.write("data", 4);
  PutLe(Out, Count * 2, 4);
  for (std::uint32_t I = 0; I < Count; ++I)
    PutLe(Out, static_cast<std::uint16_t>(static_cast<std::int16_t>(
                   8000 * std::sin(2 * M_PI * AHz * I / 44100.0))), 2);
}

// Eleven one-second effects and a two-second engine loop as MP3 (WAV when
// lame is missing).
class TSoundFolder {
 public:
  TSoundFolder() {
    std::string Pattern = (std::filesystem::temp_directory_path() / "kometora-bench-XXXXXX").string();
    if (mkdtemp(Pattern.data()) == nullptr) std::abort();
    FPath = Pattern + "/";
    double Hz = 220;
    for (const TSoundDef& Sound : SoundDefs) WriteTone(FPath + Sound.File + ".wav", 1.0, Hz += 40);
    WriteTone(FPath + "motor-src.wav", 2.0, 80);
    const std::string Encode = "lame --quiet \"" + FPath + "motor-src.wav\" \"" + FPath + "Motor.mp3\"";
    if (std::system(Encode.c_str()) != 0)
      std::filesystem::rename(FPath + "motor-src.wav", FPath + "Motor.wav");
  }
  ~TSoundFolder() { std::filesystem::remove_all(FPath); }
  const std::string& Path() const { return FPath; }

 private:
  std::string FPath;
};

TSdlMediaControl& Media() {
  static TSdlMediaControl Instance;
  return Instance;
}

const TSoundFolder& Folder() {
  static TSoundFolder Instance;
  return Instance;
}

void BM_Play(benchmark::State& AState) {
  TSoundPlayer Player(Folder().Path(), Media());
  Player.SetStereo(AState.range(0) != 0, true);
  if (Player.ReadyCount() != 12) AState.SkipWithError("not all sounds opened");
  int Kind = 0;
  for (auto _ : AState) {
    Player.Play(static_cast<TGameSound>(Kind));
    Kind = (Kind + 1) % GameSoundCount;
  }
}
BENCHMARK(BM_Play)->ArgName("stereo")->Arg(0)->Arg(1);

void BM_CreateWithAllDevices(benchmark::State& AState) {
  for (auto _ : AState) {
    auto Player = std::make_unique<TSoundPlayer>(Folder().Path(), Media());
    AState.PauseTiming();
    if (Player->ReadyCount() != 12) AState.SkipWithError("not all sounds opened");
    Player.reset();  // closing is not part of start-up
    AState.ResumeTiming();
  }
}
BENCHMARK(BM_CreateWithAllDevices)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
