/*
 * Keeps the store of players, the current player's options and a sound player that is only made
 * when first needed. The sound switches live in one table that links each command to its option
 * field, its sound-player setter and its key in the player's file. LoadOptions, SwitchOn and
 * SetSwitch all go through this table, so a switch added to it is loaded, read and stored
 * everywhere.
 */
#include "mainwindow/UPlayerSession.h"

#include <array>

#include "mainwindow/UScreenPainter.h"
#include "players/UUserManager.h"
#include "sound/USound.h"
#include "sound/USoundLoader.h"

namespace kometora {
namespace {

using enum TCommand;

// The two sound switches: the option each keeps, how the sound player
// follows it and where the player file stores it.
struct TSoundSwitch {
  TCommand Command;
  bool TPlayerOptions::*Option;
  void (TSoundPlayer::*Apply)(bool AValue);
  const char* Key;
};

// SwitchOf searches this table, so a command missing from it is no switch: SwitchOn gives false
// and SetSwitch does nothing.
const std::array<TSoundSwitch, 2> SoundSwitches{{
    {cmSwitchSound, &TPlayerOptions::Sound, &TSoundPlayer::SetEnabled,
     OptionDefs.Sound.Key},
    {cmSwitchEngine, &TPlayerOptions::Engine, &TSoundPlayer::SetEngineEnabled,
     OptionDefs.Engine.Key},
}};

const TSoundSwitch* SwitchOf(TCommand ACommand) {
  for (const TSoundSwitch& s : SoundSwitches)
    if (s.Command == ACommand) return &s;
  return nullptr;
}

}  // namespace

// FUsers is built from FDataFolder, which is declared before it and so already holds the moved
// folder. The options keep these defaults until LoadOptions reads the player's own.
TPlayerSession::TPlayerSession(std::string ADataFolder, std::string ASoundFolder,
                               IMediaControl* AMedia)
    : FDataFolder(std::move(ADataFolder)),
      FSoundFolder(std::move(ASoundFolder)),
      FMedia(AMedia),
      FUsers(std::make_unique<TUserManager>(FDataFolder)),
      FOpt{.Sound = true, .Engine = true, .Wide = true, .Minutes = 10,
           .Tempo = 0, .Drift = 0, .Diagonal = false, .Emergency = false,
           .Stereo = false, .Hunter = false} {}

TPlayerSession::~TPlayerSession() = default;

const std::string& TPlayerSession::PlayerName() const {
  return FUsers->CurrentUser();
}

std::int32_t TPlayerSession::RoomWidthFor(float AWidth, float AHeight) const {
  return FittedRoomWidth(FOpt.Wide, AWidth, AHeight);
}

void TPlayerSession::LoadOptions() {
  FOpt = LoadPlayerOptions(*FUsers, FUsers->CurrentUser());
  // Reaching the sound player through Sound() makes it first if it is not yet made, so loading
  // options may wait for it.
  for (const TSoundSwitch& s : SoundSwitches) (Sound().*s.Apply)(FOpt.*s.Option);
  if (FOnOptions) FOnOptions();
}

bool TPlayerSession::SwitchOn(TCommand ASwitch) const {
  const TSoundSwitch* s = SwitchOf(ASwitch);
  return s && FOpt.*s->Option;
}

void TPlayerSession::SetSwitch(TCommand ASwitch, bool AOn) {
  const TSoundSwitch* s = SwitchOf(ASwitch);
  if (!s) return;
  // The option and the sound player change before the value is stored, so a failing store leaves
  // both changed.
  FOpt.*s->Option = AOn;
  (Sound().*s->Apply)(AOn);
  FUsers->SetUserString(s->Key, FlagText(AOn));
}

void TPlayerSession::StartSound() {
  // Only the first call makes the loader; later calls return at once.
  if (FSound) return;
  const std::string folder = FSoundFolder.empty() ? FindSoundFolder() : FSoundFolder;
  FSound = std::make_unique<TSoundPlayerLoader>(folder, FMedia);
}

TSoundPlayer& TPlayerSession::Sound() {
  StartSound();
  return FSound->Player();
}

}  // namespace kometora
