// Every key of the main window in one table: on which screens, with which
// modifiers, the command it gives and whether the platform may still act on
// it. The key handler, the held-key sampling, the menu's shortcut texts and
// the on-screen hints all read it.
#pragma once

#include <Qt>
#include <QString>

#include "mainwindow/UCommand.h"
#include "mainwindow/UScreenKind.h"

namespace kometora {

// The screens a key works on, as a set.
enum class TOnScreens : unsigned {
  onStart = 1,
  onGame = 2,
  onEnd = 4,
  onOutside = 1 | 4,  // outside a run
  onAll = 1 | 2 | 4,
};

struct TKeyBinding {
  TOnScreens Screens;
  Qt::Key Key;
  Qt::KeyboardModifiers Modifiers;  // held at least; others may be held too
  TCommand Command;
  bool Consumed;      // the platform must not move the focus or scroll
  const char* Shown;  // UTF-8, as hints and menus name the key; "" none
};

// What a key press does on a screen: cmNone and not consumed when the key
// is not in the table.
struct TKeyAction {
  TCommand Command = TCommand::cmNone;
  bool Consumed = false;
};

TKeyAction KeyAction(TScreenKind AScreen, int AKey,
                     Qt::KeyboardModifiers AModifiers);
// The first key bound to ACommand; Qt::Key_unknown when none is.
Qt::Key KeyOf(TCommand ACommand);
// How hints and menus name the key of ACommand; empty when none is shown.
QString KeyName(TCommand ACommand);

}  // namespace kometora
