// The sound player: the game's sound events and the looping engine noise over
// media devices opened in advance, optionally louder on one loudspeaker so the
// sounds come mainly from the side of the patient's neglect.
#pragma once

#include <algorithm>
#include <array>
#include <string>

#include "game/report/UGameSound.h"
#include "platform/UMediaControl.h"

namespace kometora {

constexpr int MaxVoices = 3;  // voice slots per sound
// The sound files the player opens: one per game sound and the engine's.
constexpr int SoundFileCount = GameSoundCount + 1;

struct TSoundDef {
  const char* File;   // base name in the sound folder
  const char* Alias;  // the media device's name (of its first voice)
  int Voices;         // how many of it may sound at once, at most MaxVoices
};

// One row per TGameSound, in its order.
// clang-format off
constexpr std::array<TSoundDef, GameSoundCount> SoundDefs{{
    // File           Alias          Voices
    {"Explosion",     "an_expl",     3},
    {"BlasePlatzt",   "an_pop",      2},
    {"Energiepille",  "an_pill",     2},
    {"Feind1",        "an_enemy1",   2},
    {"Feind2",        "an_enemy2",   2},
    {"Aufprall",      "an_impact",   3},
    {"Gegenverkehr",  "an_oncoming", 3},
    {"Kristall",      "an_crystal",  1},
    {"Notfallwaffe",  "an_blast",    1},
    {"Schuss",        "an_shot",     2},
    {"Energieblitz",  "an_zap",      2},
}};
// clang-format on
static_assert(std::ranges::all_of(SoundDefs, [](const TSoundDef& ADef) {
  return ADef.Voices >= 1 && ADef.Voices <= MaxVoices;
}));

inline const TSoundDef& SoundDef(TGameSound AKind) {
  return SoundDefs[static_cast<std::size_t>(AKind)];
}

constexpr const char* EngineFile = "Motor";
constexpr const char* EngineAlias = "an_engine";

// The sound folder: "Assets/sound/" or "Assets/Sounds/" beside the executable
// or one or two folders above it; with a trailing delimiter.
std::string FindSoundFolder();
// The same probe, starting from the given executable folder.
std::string FindSoundFolder(const std::string& AExeFolder);

class TSoundPlayer {
 public:
  // Plays through the program's media control.
  explicit TSoundPlayer(const std::string& AFolder);
  // Plays through the given media control, which must outlive the player.
  TSoundPlayer(const std::string& AFolder, IMediaControl& AMedia);
  ~TSoundPlayer();
  TSoundPlayer(const TSoundPlayer&) = delete;
  TSoundPlayer& operator=(const TSoundPlayer&) = delete;

  void Play(TGameSound AKind);
  void StopAll();
  void SetStereo(bool AOn, bool ALeft);

  void StartEngine();
  void StopEngine();
  void PauseEngine();
  void ResumeEngine();

  int ReadyCount() const;  // 0..SoundFileCount: ready sounds plus the engine

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool AValue);
  bool EngineEnabled() const { return FEngineEnabled; }
  void SetEngineEnabled(bool AValue);
  bool EngineReady() const { return FEngineReady; }
  const std::string& Folder() const { return FFolder; }

 private:
  void OpenAll();
  void OpenSound(TGameSound AKind);
  bool OpenDevice(const std::string& APath, const std::string& AType,
                  const std::string& AAlias);
  void SetVolume(const std::string& AAlias, int AVolume);
  void CloseSound(TGameSound AKind);
  void CloseAll();
  bool Send(const std::string& ACommand);

  IMediaControl& FMedia;
  std::string FFolder;  // with trailing delimiter
  std::array<bool, GameSoundCount> FReady{};
  std::array<std::array<bool, MaxVoices>, GameSoundCount> FStimmeOffen{};
  std::array<int, GameSoundCount> FNaechsteStimme{};  // slot to try first
  bool FEnabled = true;
  bool FEngineEnabled = true;
  bool FEngineReady = false;
  bool FEnginePlaying = false;  // the game wants the engine (kept while disabled)
  bool FEnginePaused = false;
  bool FStereo = false;
  bool FStereoLeft = false;  // with stereo, the left speaker is the loud one
};

}  // namespace kometora
