// The context menu outside a run. Its items stand in groups, with a line
// between groups; an item's shortcut text is its command's key in the key
// table. Choosing an item hands its command to the window.
#pragma once

#include <QObject>

#include <functional>
#include <vector>

#include "mainwindow/UCommand.h"

class QAction;
class QMenu;
class QWidget;

namespace kometora {

class TMainMenu : public QObject {
  Q_OBJECT

 public:
  using TCommandEvent = std::function<void(TCommand)>;
  // APopup pops the menu up; empty: at the mouse pointer.
  TMainMenu(QWidget* AParent, TCommandEvent AOnCommand,
            std::function<void(QMenu&)> APopup);

  void PopupAtCursor();
  // The item that gives ACommand; null when the menu has none.
  QAction* Item(TCommand ACommand) const;
  QMenu& Menu() const { return *FMenu; }
  // Checks each switch of the menu that AIsOn says is on, unchecks the others.
  void ShowSwitches(const std::function<bool(TCommand)>& AIsOn);

 private:
  void CreateMenu();

  QMenu* FMenu = nullptr;  // owned by the parent widget
  std::vector<QAction*> FItems;  // in the order of the menu's table
  TCommandEvent FOnCommand;
  std::function<void(QMenu&)> FPopup;
};

}  // namespace kometora
