#include "platform/UMediaControl.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <fstream>

#include "platform/UFileUtil.h"
#include "platform/USdlMixerLib.h"

namespace kometora {

namespace {

constexpr int SampleRate = 44100;
constexpr int BufferSamples = 1024;  // about 23 ms at 44.1 kHz
constexpr int MaxVolume = 1000;

// SDL_mixer is process-wide state: only one instance may hold it.
std::atomic<bool> GAudioTaken{false};

std::string Lower(std::string AText) {
  for (char& C : AText)
    C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
  return AText;
}

// Splits at blanks; a word in double quotes may hold blanks. A missing
// closing quote makes the whole command malformed (empty result).
std::vector<std::string> SplitWords(const std::string& ACommand) {
  std::vector<std::string> Words;
  size_t I = 0;
  while (I < ACommand.size()) {
    if (ACommand[I] == ' ' || ACommand[I] == '\t') { ++I; continue; }
    if (ACommand[I] == '"') {
      const size_t End = ACommand.find('"', I + 1);
      if (End == std::string::npos) return {};
      Words.push_back(ACommand.substr(I + 1, End - I - 1));
      I = End + 1;
      continue;
    }
    const size_t End = ACommand.find_first_of(" \t", I);
    const size_t Stop = End == std::string::npos ? ACommand.size() : End;
    Words.push_back(ACommand.substr(I, Stop - I));
    I = Stop;
  }
  return Words;
}

bool ParseVolume(const std::string& AText, int& AVolume) {
  if (AText.empty() || AText.size() > 4) return false;
  if (!std::all_of(AText.begin(), AText.end(),
                   [](unsigned char C) { return std::isdigit(C) != 0; }))
    return false;
  AVolume = std::stoi(AText);
  return AVolume <= MaxVolume;
}

bool IsWaveFile(const std::string& APath) {
  std::ifstream In(PathOf(APath), std::ios::binary);  // a narrow path is read as ANSI on Windows
  char Head[12] = {};
  if (!In.read(Head, sizeof Head)) return false;
  return std::string(Head, 4) == "RIFF" && std::string(Head + 8, 4) == "WAVE";
}

using TChunkPtr = std::shared_ptr<Mix_Chunk>;

}  // namespace

struct TSdlMediaControl::TDevice {
  TChunkPtr Chunk;
  int Channel = -1;
  bool Wave = false;  // opened as "waveaudio": no volume control
  std::atomic<float> GainLeft{1.0f};
  std::atomic<float> GainRight{1.0f};
};

// Voices of one sound share the decoded file while any of them is open.
struct TSdlMediaControl::TChunkCache {
  const TSdlMixerLib& Sdl;
  std::map<std::string, std::weak_ptr<Mix_Chunk>> ByPath;

  TChunkPtr Load(const std::string& APath) {
    if (TChunkPtr Known = ByPath[APath].lock()) return Known;
    Mix_Chunk* Raw = Sdl.Mix_LoadWAV(APath.c_str());
    if (Raw == nullptr) return nullptr;
    const auto Free = Sdl.Mix_FreeChunk;
    TChunkPtr Chunk(Raw, [Free](Mix_Chunk* AChunk) { Free(AChunk); });
    ByPath[APath] = Chunk;
    return Chunk;
  }
};

namespace {

// Runs on the audio thread over the channel's copy of the samples
// (16-bit stereo, as the output was opened).
void ApplyGain(int, void* AStream, int ALength, void* AData) {
  auto* Device = static_cast<TSdlMediaControl::TDevice*>(AData);
  const float Left = Device->GainLeft.load(std::memory_order_relaxed);
  const float Right = Device->GainRight.load(std::memory_order_relaxed);
  if (Left == 1.0f && Right == 1.0f) return;
  auto* Samples = static_cast<Sint16*>(AStream);
  const int Count = ALength / static_cast<int>(sizeof(Sint16));
  for (int I = 0; I + 1 < Count; I += 2) {
    Samples[I] = static_cast<Sint16>(std::lrint(Samples[I] * Left));
    Samples[I + 1] = static_cast<Sint16>(std::lrint(Samples[I + 1] * Right));
  }
}

}  // namespace

TSdlMediaControl::TSdlMediaControl()
    : TSdlMediaControl(SdlMixerLibraryName) {}

TSdlMediaControl::TSdlMediaControl(const char* AMixerLibrary)
    : FSdl(LoadSdlMixerLib(AMixerLibrary)) {
  if (!FSdl || GAudioTaken.exchange(true)) return;
  FAudioOpen = OpenAudio();
  if (!FAudioOpen) {
    GAudioTaken = false;
    return;
  }
  FChunks = std::make_unique<TChunkCache>(TChunkCache{*FSdl, {}});
  for (int Channel = MaxDevices - 1; Channel >= 0; --Channel)
    FFreeChannels.push_back(Channel);
}

bool TSdlMediaControl::OpenAudio() {
  // The audio subsystem brings SDL's event subsystem along, which would
  // otherwise turn SIGINT and SIGTERM into quit events nobody reads.
  FSdl->SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (FSdl->SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  FSdl->Mix_Init(MIX_INIT_MP3);
  // No format changes allowed: SDL converts, so the gain effect always sees
  // 16-bit stereo.
  if (FSdl->Mix_OpenAudioDevice(SampleRate, AUDIO_S16SYS, 2, BufferSamples,
                                nullptr, 0) != 0) {
    FSdl->Mix_Quit();
    FSdl->SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  FSdl->Mix_AllocateChannels(MaxDevices);
  return true;
}

TSdlMediaControl::~TSdlMediaControl() {
  if (!FAudioOpen) return;
  while (!FDevices.empty()) Close(FDevices.begin()->first);
  FSdl->Mix_CloseAudio();
  FSdl->Mix_Quit();
  FSdl->SDL_QuitSubSystem(SDL_INIT_AUDIO);
  GAudioTaken = false;
}

void TSdlMediaControl::ThreadEnding() {
  if (FSdl) FSdl->SDL_TLSCleanup();
}

TSdlMediaControl::TDevice* TSdlMediaControl::Find(const std::string& AAlias) {
  const auto It = FDevices.find(Lower(AAlias));
  return It == FDevices.end() ? nullptr : It->second.get();
}

bool TSdlMediaControl::Send(const std::string& ACommand) {
  const TWords Words = SplitWords(ACommand);
  if (!FAudioOpen || Words.size() < 2) return false;
  const std::string Verb = Lower(Words[0]);
  if (Verb == "open") return Open(Words);
  if (Verb == "play") return Play(Words);
  if (Verb == "setaudio") return SetAudio(Words);
  if (Words.size() != 2) return false;
  if (Verb == "close") return Close(Words[1]);
  TDevice* Device = Find(Words[1]);
  if (Device == nullptr) return false;
  if (Verb == "stop") FSdl->Mix_HaltChannel(Device->Channel);
  else if (Verb == "pause") FSdl->Mix_Pause(Device->Channel);
  else if (Verb == "resume") FSdl->Mix_Resume(Device->Channel);
  else return false;
  return true;
}

// open <path> [type waveaudio|mpegvideo] alias <name>
bool TSdlMediaControl::Open(const TWords& AWords) {
  if (AWords.size() % 2 != 0) return false;  // the path, then key-value pairs
  std::string Type;
  std::string Alias;
  for (size_t I = 2; I < AWords.size(); I += 2) {
    const std::string Key = Lower(AWords[I]);
    std::string* Target = Key == "type" ? &Type : Key == "alias" ? &Alias : nullptr;
    if (Target == nullptr || !Target->empty()) return false;
    *Target = Lower(AWords[I + 1]);
  }
  const std::string& Path = AWords[1];
  if (Alias.empty() || Path.empty() || FDevices.count(Alias) != 0) return false;
  if (!Type.empty() && Type != "waveaudio" && Type != "mpegvideo") return false;
  const bool Wave = IsWaveFile(Path);
  if ((Type == "waveaudio" && !Wave) || FFreeChannels.empty()) return false;
  auto Device = std::make_unique<TDevice>();
  Device->Chunk = FChunks->Load(Path);
  if (!Device->Chunk) return false;
  // Untyped, the system picks the device by the file: a WAV file gets the
  // wave device, which has no volume control.
  Device->Wave = Type == "waveaudio" || (Type.empty() && Wave);
  Device->Channel = FFreeChannels.back();
  FFreeChannels.pop_back();
  FDevices[Alias] = std::move(Device);
  return true;
}

// play <alias> [from 0] [repeat]
bool TSdlMediaControl::Play(const TWords& AWords) {
  TDevice* Device = Find(AWords[1]);
  if (Device == nullptr) return false;
  bool Repeat = false;
  for (size_t I = 2; I < AWords.size(); ++I) {
    const std::string Word = Lower(AWords[I]);
    if (Word == "repeat") Repeat = true;
    else if (Word == "from" && I + 1 < AWords.size() && AWords[I + 1] == "0") ++I;
    else return false;
  }
  const int Channel = Device->Channel;
  // Halting first drops the effects of the last playback, so the gain is
  // in place before the first sample of the new one is mixed.
  FSdl->Mix_HaltChannel(Channel);
  FSdl->Mix_UnregisterAllEffects(Channel);
  FSdl->Mix_RegisterEffect(Channel, ApplyGain, nullptr, Device);
  if (FSdl->Mix_PlayChannel(Channel, Device->Chunk.get(), Repeat ? -1 : 0) < 0)
    return false;
  FSdl->Mix_Resume(Channel);
  return true;
}

// setaudio <alias> [left|right] volume to <0..1000>
bool TSdlMediaControl::SetAudio(const TWords& AWords) {
  TDevice* Device = Find(AWords[1]);
  if (Device == nullptr || Device->Wave) return false;
  size_t I = 2;
  std::string Side = I < AWords.size() ? Lower(AWords[I]) : "";
  if (Side == "left" || Side == "right") ++I;
  else Side.clear();
  int Volume = 0;
  if (AWords.size() != I + 3 || Lower(AWords[I]) != "volume" ||
      Lower(AWords[I + 1]) != "to" || !ParseVolume(AWords[I + 2], Volume))
    return false;
  const float Gain = static_cast<float>(Volume) / MaxVolume;
  if (Side != "right") Device->GainLeft = Gain;
  if (Side != "left") Device->GainRight = Gain;
  return true;
}

bool TSdlMediaControl::Close(const std::string& AAlias) {
  const auto It = FDevices.find(Lower(AAlias));
  if (It == FDevices.end()) return false;
  const int Channel = It->second->Channel;
  FSdl->Mix_HaltChannel(Channel);
  FSdl->Mix_UnregisterAllEffects(Channel);
  FFreeChannels.push_back(Channel);
  FDevices.erase(It);  // frees the decoded file with its last voice
  return true;
}

IMediaControl& SystemMediaControl() {
  static TSdlMediaControl Media;
  return Media;
}

}  // namespace kometora
