/*
 * Opens every game sound and the engine loop in advance as named media devices, then drives them
 * with text commands sent through the media control. Each sound gets up to its table's Voices
 * aliases, so plays that overlap rotate through slots. FReady, FStimmeOffen and FNaechsteStimme
 * record which aliases are open and which slot Play tries next. Stereo, and which side is loud, is
 * fixed when a device is opened, so SetStereo closes and reopens everything. The engine keeps
 * separate flags for wanted, paused, enabled and opened, so the game's wish survives disabling and
 * reopening.
 */
#include "sound/USound.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "platform/UFileUtil.h"
#include "platform/UProgramFolder.h"

namespace kometora {

namespace fs = std::filesystem;

namespace {

constexpr int EffectVolume = 900;
constexpr int EngineVolume = 700;

int Index(TGameSound AKind) { return static_cast<int>(AKind); }

bool FileExists(const std::string& APath) {
  // With an error code, a path that cannot be reached yields false instead of throwing.
  std::error_code ec;
  return fs::is_regular_file(PathOf(APath), ec);  // a narrow path is read as ANSI on Windows
}

// Slot 0 uses the table alias unchanged, and later slots append their number. For example, three
// voices of the explosion are an_expl, an_expl1 and an_expl2.
std::string VoiceAlias(TGameSound AKind, int ASlot) {
  std::string alias = SoundDef(AKind).Alias;
  if (ASlot > 0) alias += std::to_string(ASlot);
  return alias;
}

}  // namespace

std::string FindSoundFolder(const std::string& AExeFolder) {
  const std::string base = WithDelimiter(AExeFolder);
  const std::string found =
      FindNearProgram(base, {"Assets/sound/", "Assets/Sounds/"});
  // When neither candidate is found, the result still names Assets/sound/ under the executable
  // folder, so the later file checks simply fail and nothing opens.
  return base + (found.empty() ? "Assets/sound/" : found);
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
  for (int i = 0; i < GameSoundCount; ++i) OpenSound(static_cast<TGameSound>(i));
  FEngineReady = false;
  // The engine prefers MP3 and falls back to WAV. With neither file, FEngineReady stays false and
  // every engine command below is skipped.
  std::string path = FFolder + EngineFile + ".mp3";
  if (!FileExists(path)) path = FFolder + EngineFile + ".wav";
  if (!FileExists(path)) return;
  FEngineReady = Send("open \"" + path + "\" type mpegvideo alias " +
                      EngineAlias);
  if (FEngineReady) SetVolume(EngineAlias, EngineVolume);
}

void TSoundPlayer::OpenSound(TGameSound AKind) {
  const int k = Index(AKind);
  // The state is reset before any file check, so a reopen after CloseAll starts again from slot 0
  // with no stale flags.
  FReady[k] = false;
  FStimmeOffen[k] = {};
  FNaechsteStimme[k] = 0;
  std::string path = FFolder + SoundDef(AKind).File + ".wav";
  // Without stereo, WAV opens as waveaudio. With stereo it opens as mpegvideo too, because volume,
  // and with it the split between speakers, is only ever set on mpegvideo devices.
  std::string type = FStereo ? "mpegvideo" : "waveaudio";
  if (!FileExists(path)) {
    path = FFolder + SoundDef(AKind).File + ".mp3";
    type = "mpegvideo";
  }
  if (!FileExists(path)) return;
  // Every voice opens the same file under its own alias. Because the loop stops at the first
  // failed open, the open slots always run contiguously from 0, and FReady means that at least
  // slot 0 is open.
  for (int slot = 0; slot < SoundDef(AKind).Voices; ++slot) {
    const std::string alias = VoiceAlias(AKind, slot);
    if (!OpenDevice(path, type, alias)) return;  // later voices not tried
    FStimmeOffen[k][slot] = true;
    FReady[k] = true;
    if (type == "mpegvideo") SetVolume(alias, EffectVolume);
  }
}

// Typed first; when the system refuses the type, it may still pick a device
// by the file's extension.
bool TSoundPlayer::OpenDevice(const std::string& APath,
                              const std::string& AType,
                              const std::string& AAlias) {
  const std::string quoted = "open \"" + APath + "\"";
  if (Send(quoted + " type " + AType + " alias " + AAlias)) return true;
  return Send(quoted + " alias " + AAlias);
}

void TSoundPlayer::SetVolume(const std::string& AAlias, int AVolume) {
  if (!FStereo) {
    Send("setaudio " + AAlias + " volume to " + std::to_string(AVolume));
    return;
  }
  // Worked example: AVolume 900 gives lround(225.0) = 225. With FStereoLeft set, the left channel
  // gets 900 and the right gets 225.
  const int quiet = static_cast<int>(std::lround(AVolume * 0.25));
  const int left = FStereoLeft ? AVolume : quiet;
  const int right = FStereoLeft ? quiet : AVolume;
  Send("setaudio " + AAlias + " left volume to " + std::to_string(left));
  Send("setaudio " + AAlias + " right volume to " + std::to_string(right));
}

void TSoundPlayer::Play(TGameSound AKind) {
  const int k = Index(AKind);
  if (!FEnabled || !FReady[k]) return;
  // The search walks every slot from the remembered one and skips any slot that is not open. For a
  // sound with two voices, the plays go to slot 0, then 1, then slot 2 is skipped because it is
  // closed, so the wrap lands on 0 again. Each play restarts its voice from the beginning.
  for (int step = 0; step < MaxVoices; ++step) {
    const int slot = (FNaechsteStimme[k] + step) % MaxVoices;
    if (!FStimmeOffen[k][slot]) continue;
    FNaechsteStimme[k] = (slot + 1) % MaxVoices;
    Send("play " + VoiceAlias(AKind, slot) + " from 0");
    return;
  }
}

// Only stops the voices. They stay open and FReady is unchanged, so Play works again without
// reopening.
void TSoundPlayer::StopAll() {
  for (int k = 0; k < GameSoundCount; ++k)
    for (int slot = 0; slot < MaxVoices; ++slot)
      if (FStimmeOffen[k][slot])
        Send("stop " + VoiceAlias(static_cast<TGameSound>(k), slot));
}

void TSoundPlayer::CloseSound(TGameSound AKind) {
  const int k = Index(AKind);
  for (int slot = 0; slot < MaxVoices; ++slot) {
    if (!FStimmeOffen[k][slot]) continue;
    Send("close " + VoiceAlias(AKind, slot));
    FStimmeOffen[k][slot] = false;
  }
  FReady[k] = false;
}

void TSoundPlayer::CloseAll() {
  for (int k = 0; k < GameSoundCount; ++k) CloseSound(static_cast<TGameSound>(k));
  // Only a device that actually opened is closed. The flag is cleared either way, so the engine
  // methods send nothing until OpenAll runs again.
  if (FEngineReady) Send(std::string("close ") + EngineAlias);
  FEngineReady = false;
}

void TSoundPlayer::SetStereo(bool AOn, bool ALeft) {
  // Nothing is reopened when the mode is unchanged. While stereo is off, the side is ignored, so
  // it is not even stored: SetStereo(false, true) while off leaves FStereoLeft as it was.
  if (AOn == FStereo && (!AOn || ALeft == FStereoLeft)) return;
  // StopEngine clears FEnginePlaying, so the game's wish is saved first and restored once the
  // devices have been reopened.
  const bool wasPlaying = FEnginePlaying;
  StopEngine();
  CloseAll();
  FStereo = AOn;
  FStereoLeft = ALeft;
  OpenAll();
  if (wasPlaying) StartEngine();
}

void TSoundPlayer::StartEngine() {
  if (FEnginePlaying) return;
  // The wish is recorded even when the device is missing or the engine is disabled, so
  // SetEngineEnabled(true) can start it later.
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
  // Pausing only happens while the loop is really sounding. A second pause, or a pause of a silent
  // engine, changes nothing.
  if (!FEnginePlaying || !FEngineReady || !FEngineEnabled || FEnginePaused)
    return;
  Send(std::string("pause ") + EngineAlias);
  FEnginePaused = true;
}

void TSoundPlayer::ResumeEngine() {
  if (!FEnginePaused) return;
  // The paused flag clears even when no command can be sent, so a paused state never outlives the
  // device or a disable.
  FEnginePaused = false;
  if (FEngineReady && FEngineEnabled)
    Send(std::string("resume ") + EngineAlias);
}

int TSoundPlayer::ReadyCount() const {
  // Counts sound kinds that have at least one open voice, not the voices themselves, plus one for
  // the engine.
  int count = FEngineReady ? 1 : 0;
  for (bool ready : FReady) count += ready ? 1 : 0;
  return count;
}

void TSoundPlayer::SetEnabled(bool AValue) {
  if (AValue == FEnabled) return;
  FEnabled = AValue;
  if (!AValue) StopAll();
}

void TSoundPlayer::SetEngineEnabled(bool AValue) {
  if (AValue == FEngineEnabled) return;
  const bool wasPlaying = FEnginePlaying;
  // Disabling stops the device, but FEnginePlaying is restored afterwards so the wish stays.
  // Re-enabling clears the flag first because StartEngine returns at once when it is already set.
  if (!AValue) StopEngine();
  FEngineEnabled = AValue;
  FEnginePlaying = wasPlaying;
  if (AValue && wasPlaying) {
    FEnginePlaying = false;
    StartEngine();
  }
}

}  // namespace kometora
