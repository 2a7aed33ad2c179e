// The player the window trains: the store of players, the current player's
// options, and the sound player that follows them. Free of Qt.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "mainwindow/UCommand.h"
#include "settings/USettings.h"

namespace kometora {

class IMediaControl;
class TSoundPlayer;
class TSoundPlayerLoader;
class TUserManager;

class TPlayerSession {
 public:
  // ADataFolder ends in "/". ASoundFolder empty: the program's sound folder. AMedia null: the
  // program's media control.
  TPlayerSession(std::string ADataFolder, std::string ASoundFolder,
                 IMediaControl* AMedia);
  ~TPlayerSession();
  TPlayerSession(const TPlayerSession&) = delete;
  TPlayerSession& operator=(const TPlayerSession&) = delete;

  TUserManager& Users() { return *FUsers; }
  const std::string& PlayerName() const;  // empty before a player is chosen
  const TPlayerOptions& Options() const { return FOpt; }
  const std::string& DataFolder() const { return FDataFolder; }  // ends in "/"
  // The room width for a client area of AWidth x AHeight pixels.
  std::int32_t RoomWidthFor(float AWidth, float AHeight) const;

  // Reads the current player's options and hands the sound switches to the
  // sound player; then tells AOnOptions (the menu's check marks follow).
  void LoadOptions();
  void SetOnOptions(std::function<void()> AOnOptions) {
    FOnOptions = std::move(AOnOptions);
  }
  // The two sound switches, cmSwitchSound and cmSwitchEngine: on or off for
  // the current player. Setting one stores it in the player's file and
  // throws EUserStoreError when that fails (the switch stands).
  bool SwitchOn(TCommand ASwitch) const;
  void SetSwitch(TCommand ASwitch, bool AOn);

  // Starts making the sound player, if not yet begun.
  void StartSound();
  TSoundPlayer& Sound();  // started if not yet; waits until it is made

 private:
  std::string FDataFolder;
  std::string FSoundFolder;
  IMediaControl* FMedia;
  std::unique_ptr<TUserManager> FUsers;
  std::unique_ptr<TSoundPlayerLoader> FSound;  // goes before the players
  TPlayerOptions FOpt;
  std::function<void()> FOnOptions;
};

}  // namespace kometora
