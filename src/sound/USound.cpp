#include "USound.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "UProgramFolder.h"

namespace kometora {

namespace fs = std::filesystem;

namespace {

constexpr int EffectVolume = 900;
constexpr int EngineVolume = 700;

int Index(TGameSound AKind) { return static_cast<int>(AKind); }

bool FileExists(const std::string& APath) {
  std::error_code Ec;
  return fs::is_regular_file(fs::path(APath), Ec);
}

std::string VoiceAlias(TGameSound AKind, int ASlot) {
  std::string Alias = SoundDef(AKind).Alias;
  if (ASlot > 0) Alias += std::to_string(ASlot);
  return Alias;
}

}  // namespace

std::string FindSoundFolder(const std::string& AExeFolder) {
  const std::string Base = WithDelimiter(AExeFolder);
  const std::string Found =
      FindNearProgram(Base, {"Assets/sound/", "Assets/Sounds/"});
  return Base + (Found.empty() ? "Assets/sound/" : Found);
}

std::string FindSoundFolder() { return FindSoundFolder(ExecutableFolder()); }

TSoundPlayer::TSoundPlayer(const std::string& AFolder)
    : TSoundPlayer(AFolder, SystemMediaControl()) {}

TSoundPlayer::TSoundPlayer(const std::string& AFolder, IMediaControl& AMedia)
    : FMedia(AMedia), FFolder(WithDelimiter(AFolder)) {
  OpenAll();
}

TSoundPlayer::~TSoundPlayer() { CloseAll(); }

bool TSoundPlayer::Send(const std::string& ACommand) {
  return FMedia.Send(ACommand);
}

void TSoundPlayer::OpenAll() {
  for (int I = 0; I < GameSoundCount; ++I) OpenSound(static_cast<TGameSound>(I));
  FEngineReady = false;
  std::string Path = FFolder + EngineFile + ".mp3";
  if (!FileExists(Path)) Path = FFolder + EngineFile + ".wav";
  if (!FileExists(Path)) return;
  FEngineReady = Send("open \"" + Path + "\" type mpegvideo alias " +
                      EngineAlias);
  if (FEngineReady) SetVolume(EngineAlias, EngineVolume);
}

void TSoundPlayer::OpenSound(TGameSound AKind) {
  const int K = Index(AKind);
  FReady[K] = false;
  FStimmeOffen[K] = {};
  FNaechsteStimme[K] = 0;
  std::string Path = FFolder + SoundDef(AKind).File + ".wav";
  std::string Type = FStereo ? "mpegvideo" : "waveaudio";
  if (!FileExists(Path)) {
    Path = FFolder + SoundDef(AKind).File + ".mp3";
    Type = "mpegvideo";
  }
  if (!FileExists(Path)) return;
  for (int Slot = 0; Slot < SoundDef(AKind).Voices; ++Slot) {
    const std::string Alias = VoiceAlias(AKind, Slot);
    if (!OpenDevice(Path, Type, Alias)) return;  // later voices not tried
    FStimmeOffen[K][Slot] = true;
    FReady[K] = true;
    if (Type == "mpegvideo") SetVolume(Alias, EffectVolume);
  }
}

// Typed first; when the system refuses the type, it may still pick a device
// by the file's extension.
bool TSoundPlayer::OpenDevice(const std::string& APath,
                              const std::string& AType,
                              const std::string& AAlias) {
  const std::string Quoted = "open \"" + APath + "\"";
  if (Send(Quoted + " type " + AType + " alias " + AAlias)) return true;
  return Send(Quoted + " alias " + AAlias);
}

void TSoundPlayer::SetVolume(const std::string& AAlias, int AVolume) {
  if (!FStereo) {
    Send("setaudio " + AAlias + " volume to " + std::to_string(AVolume));
    return;
  }
  const int Quiet = static_cast<int>(std::lround(AVolume * 0.25));
  const int Left = FStereoLeft ? AVolume : Quiet;
  const int Right = FStereoLeft ? Quiet : AVolume;
  Send("setaudio " + AAlias + " left volume to " + std::to_string(Left));
  Send("setaudio " + AAlias + " right volume to " + std::to_string(Right));
}

void TSoundPlayer::Play(TGameSound AKind) {
  const int K = Index(AKind);
  if (!FEnabled || !FReady[K]) return;
  for (int Step = 0; Step < MaxVoices; ++Step) {
    const int Slot = (FNaechsteStimme[K] + Step) % MaxVoices;
    if (!FStimmeOffen[K][Slot]) continue;
    FNaechsteStimme[K] = (Slot + 1) % MaxVoices;
    Send("play " + VoiceAlias(AKind, Slot) + " from 0");
    return;
  }
}

void TSoundPlayer::StopAll() {
  for (int K = 0; K < GameSoundCount; ++K)
    for (int Slot = 0; Slot < MaxVoices; ++Slot)
      if (FStimmeOffen[K][Slot])
        Send("stop " + VoiceAlias(static_cast<TGameSound>(K), Slot));
}

void TSoundPlayer::CloseSound(TGameSound AKind) {
  const int K = Index(AKind);
  for (int Slot = 0; Slot < MaxVoices; ++Slot) {
    if (!FStimmeOffen[K][Slot]) continue;
    Send("close " + VoiceAlias(AKind, Slot));
    FStimmeOffen[K][Slot] = false;
  }
  FReady[K] = false;
}

void TSoundPlayer::CloseAll() {
  for (int K = 0; K < GameSoundCount; ++K) CloseSound(static_cast<TGameSound>(K));
  if (FEngineReady) Send(std::string("close ") + EngineAlias);
  FEngineReady = false;
}

void TSoundPlayer::SetStereo(bool AOn, bool ALeft) {
  if (AOn == FStereo && (!AOn || ALeft == FStereoLeft)) return;
  const bool WasPlaying = FEnginePlaying;
  StopEngine();
  CloseAll();
  FStereo = AOn;
  FStereoLeft = ALeft;
  OpenAll();
  if (WasPlaying) StartEngine();
}

void TSoundPlayer::StartEngine() {
  if (FEnginePlaying) return;
  FEnginePlaying = true;
  FEnginePaused = false;
  if (FEngineReady && FEngineEnabled)
    Send(std::string("play ") + EngineAlias + " from 0 repeat");
}

void TSoundPlayer::StopEngine() {
  FEnginePlaying = false;
  FEnginePaused = false;
  if (FEngineReady) Send(std::string("stop ") + EngineAlias);
}

void TSoundPlayer::PauseEngine() {
  if (!FEnginePlaying || !FEngineReady || !FEngineEnabled || FEnginePaused)
    return;
  Send(std::string("pause ") + EngineAlias);
  FEnginePaused = true;
}

void TSoundPlayer::ResumeEngine() {
  if (!FEnginePaused) return;
  FEnginePaused = false;
  if (FEngineReady && FEngineEnabled)
    Send(std::string("resume ") + EngineAlias);
}

int TSoundPlayer::ReadyCount() const {
  int Count = FEngineReady ? 1 : 0;
  for (bool Ready : FReady) Count += Ready ? 1 : 0;
  return Count;
}

void TSoundPlayer::SetEnabled(bool AValue) {
  if (AValue == FEnabled) return;
  FEnabled = AValue;
  if (!AValue) StopAll();
}

void TSoundPlayer::SetEngineEnabled(bool AValue) {
  if (AValue == FEngineEnabled) return;
  const bool WasPlaying = FEnginePlaying;
  if (!AValue) StopEngine();
  FEngineEnabled = AValue;
  FEnginePlaying = WasPlaying;
  if (AValue && WasPlaying) {
    FEnginePlaying = false;
    StartEngine();
  }
}

}  // namespace kometora
