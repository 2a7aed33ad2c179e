// The sound player: the game's sound events and the looping engine noise over
// media devices opened in advance, optionally louder on one loudspeaker so the
// sounds come mainly from the side of the patient's neglect.
#pragma once

#include <array>
#include <string>

#include "UGame.h"
#include "UMediaControl.h"

namespace kometora {

constexpr int MaxVoices = 3;  // voice slots per sound

constexpr std::array<const char*, GameSoundCount> SoundFiles = {
    "Explosion", "BlasePlatzt", "Energiepille", "Feind1", "Feind2", "Aufprall",
    "Gegenverkehr", "Kristall", "Notfallwaffe", "Schuss", "Energieblitz"};
constexpr std::array<const char*, GameSoundCount> SoundAliases = {
    "an_expl", "an_pop", "an_pill", "an_enemy1", "an_enemy2", "an_impact",
    "an_oncoming", "an_crystal", "an_blast", "an_shot", "an_zap"};
constexpr std::array<int, GameSoundCount> SoundVoices = {3, 2, 2, 2, 2, 3,
                                                         3, 1, 1, 2, 2};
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

  int ReadyCount() const;  // 0..12: ready sounds plus the engine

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
