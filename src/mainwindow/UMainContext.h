// Everything the main window takes from its surroundings. The program leaves
// every field empty; tests fill them so that no monitor, dialog, data
// folder, sound device or real clock is needed.
#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <string>

#include "mainwindow/UCommand.h"

class QMenu;

namespace kometora {

class IMediaControl;
class TUserManager;

struct TMainContext {
  std::string AssetsFolder;  // empty: FindAssetsFolder()
  std::string DataFolder;    // ends in "/"; empty: GetDataFolder(), decided once
  std::string SoundFolder;   // empty: FindSoundFolder()
  IMediaControl* Media = nullptr;   // null: the program's media control
  std::function<double()> Clock;    // ms, monotonic; empty: the stopwatch
  std::function<bool()> AppActive;  // empty: the application's own state
  // The welcome dialog: the chosen player, or nothing when cancelled.
  std::function<std::optional<std::string>(TUserManager&)> Welcome;
  // A Yes/No question with No as the default: true on Yes.
  std::function<bool(const QString& AText)> Confirm;
  // The start-up warnings (missing pictures, a data folder that cannot be
  // written) and the about box.
  std::function<void(const QString& ATitle, const QString& AText)> Inform;
  std::function<bool(TUserManager&)> Settings;                 // true on OK
  std::function<void(const std::string& APlayer)> Stats;       // history
  std::function<void(const std::string& APlayer)> Protocol;    // open file
  // The search test's windows (cmSearchTest and its two siblings).
  std::function<void(TCommand ACommand, const std::string& APlayer)> SearchTest;
  // "Fortschritt" and "Übersicht" (cmProgress, cmOverview).
  std::function<void(TCommand ACommand, const std::string& APlayer)> Progress;
  // Pops up the context menu; empty: at the mouse pointer.
  std::function<void(QMenu&)> Popup;
  bool InstallSignals = false;  // the program closes on SIGTERM/INT
};

}  // namespace kometora
