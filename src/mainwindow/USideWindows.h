// The dialogs and windows the main window opens over itself for the current
// player: the welcome dialog, the settings, the history, the protocol, the
// search test's windows, the course of therapy and the about box. A callback of the window's
// context stands in for each where a test gives one.
#pragma once

#include <optional>
#include <string>

#include "mainwindow/UCommand.h"
#include "mainwindow/UMainContext.h"

class QWidget;

namespace kometora {

class TAssets;
class TMainBoxes;
class TPlayerSession;

class TSideWindows {
 public:
  TSideWindows(QWidget* AOwner, TMainContext AContext, TPlayerSession& ASession,
               TMainBoxes& ABoxes, const TAssets& AAssets);

  // The welcome dialog: the chosen player, or nothing when cancelled.
  std::optional<std::string> ChoosePlayer();
  // The settings dialog for the current player: true when they were saved.
  bool OpenSettings();
  // cmStats, cmProtocol, cmAbout, the search test's and the course's
  // commands. All but the protocol and the about box need a current player.
  void Open(TCommand ACommand);

 private:
  void ShowAbout();

  QWidget* FOwner;
  TMainContext FContext;
  TPlayerSession& FSession;
  TMainBoxes& FBoxes;
  const TAssets& FAssets;
};

}  // namespace kometora
