// The key table: what a key press gives on each screen, and whether the
// platform may still act on the key.
#include <gtest/gtest.h>

#include <string>

#include "mainwindow/UKeyTable.h"

namespace kometora {
namespace {

using enum TCommand;
using S = TScreenKind;

// Ctrl and Shift together are what fast-forward needs; the cases with Ctrl alone, with no modifier
// and with Alt added show that both must be held while a further modifier is tolerated.
constexpr Qt::KeyboardModifiers None = Qt::NoModifier;
constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers CtrlShift = Ctrl | Shift;

// Consumed false means the platform may still act on the key, as with Escape, the function keys
// and Return; true means the window takes the key even when it gives no command, as Space or P do
// on the start screen.
TEST(KeyTable, WhatAKeyGivesOnEachScreen) {
  struct Case {
    S Screen;
    int Key;
    Qt::KeyboardModifiers Modifiers;
    TCommand Command;
    bool Consumed;
  };
  // The left arrow starts a run for "Neglect rechts" and the right arrow one for "Neglect links",
  // with or without Shift. Keys such as A keep their steering command on the start screen, and F9
  // gives the overview on the end screen but nothing during a run.
  const Case cases[] = {
      // the start screen: the arrows pick the side
      {S::scStart, Qt::Key_Left, None, cmStartRightNeglect, true},
      {S::scStart, Qt::Key_Left, Shift, cmStartRightNeglect, true},
      {S::scStart, Qt::Key_Right, None, cmStartLeftNeglect, true},
      {S::scStart, Qt::Key_Escape, None, cmAskProgram, false},
      {S::scStart, Qt::Key_F2, None, cmSettings, false},
      {S::scStart, Qt::Key_F3, None, cmStats, false},
      {S::scStart, Qt::Key_F5, None, cmSearchTest, false},
      {S::scStart, Qt::Key_F6, None, cmPrintSearchSheet, false},
      {S::scStart, Qt::Key_F7, None, cmEnterPaperSheet, false},
      {S::scStart, Qt::Key_F8, None, cmProgress, false},
      {S::scStart, Qt::Key_F1, None, cmHelp, false},
      {S::scEnd, Qt::Key_F9, None, cmOverview, false},
      {S::scStart, Qt::Key_Return, None, cmNone, false},
      {S::scStart, Qt::Key_Space, None, cmNone, true},
      {S::scStart, Qt::Key_P, None, cmNone, true},
      {S::scStart, Qt::Key_A, None, cmSteerUp2, true},
      // a run: steering, the weapon, the pause, the question
      {S::scGame, Qt::Key_Up, None, cmSteerUp, true},
      {S::scGame, Qt::Key_A, None, cmSteerUp2, true},
      {S::scGame, Qt::Key_Down, None, cmSteerDown, true},
      {S::scGame, Qt::Key_Y, None, cmSteerDown2, true},
      {S::scGame, Qt::Key_Left, None, cmNone, true},
      {S::scGame, Qt::Key_Right, None, cmNone, true},
      {S::scGame, Qt::Key_Space, None, cmFire, true},
      {S::scGame, Qt::Key_Space, Ctrl, cmFire, true},
      {S::scGame, Qt::Key_P, None, cmPause, true},
      {S::scGame, Qt::Key_Escape, None, cmAskExercise, false},
      {S::scGame, Qt::Key_F2, None, cmNone, false},
      {S::scGame, Qt::Key_F3, None, cmNone, false},
      {S::scGame, Qt::Key_F5, None, cmNone, false},
      {S::scGame, Qt::Key_F9, None, cmNone, false},
      {S::scGame, Qt::Key_Return, None, cmNone, false},
      // fast-forward takes both modifiers, and the key stays the platform's
      {S::scGame, Qt::Key_V, CtrlShift, cmFastForward, false},
      {S::scGame, Qt::Key_V, CtrlShift | Qt::AltModifier, cmFastForward, false},
      {S::scGame, Qt::Key_V, Ctrl, cmNone, false},
      {S::scGame, Qt::Key_V, None, cmNone, false},
      {S::scStart, Qt::Key_V, CtrlShift, cmNone, false},
      // the end screen
      {S::scEnd, Qt::Key_Return, None, cmShowStart, false},
      {S::scEnd, Qt::Key_Enter, None, cmShowStart, false},
      {S::scEnd, Qt::Key_Escape, None, cmAskProgram, false},
      {S::scEnd, Qt::Key_F2, None, cmSettings, false},
      {S::scEnd, Qt::Key_F3, None, cmStats, false},
      {S::scEnd, Qt::Key_F5, None, cmSearchTest, false},
      {S::scEnd, Qt::Key_Left, None, cmNone, true},
      {S::scEnd, Qt::Key_Space, None, cmNone, true},
      {S::scEnd, Qt::Key_Q, None, cmNone, false},
  };
  // The label is built from the numeric screen, key code and modifier bits so that each failed
  // expectation names its case; EXPECT lets the loop go on through the remaining cases.
  for (const Case& c : cases) {
    const TKeyAction action = KeyAction(c.Screen, c.Key, c.Modifiers);
    const std::string label = std::to_string(static_cast<int>(c.Screen)) + "/" +
                              std::to_string(c.Key) + "/" +
                              std::to_string(c.Modifiers.toInt());
    EXPECT_EQ(action.Command, c.Command) << label;
    EXPECT_EQ(action.Consumed, c.Consumed) << label;
  }
}

// The held keys the loop samples, and the names hints and menus show.
TEST(KeyTable, HeldKeysAndShownNames) {
  // KeyOf gives the key the loop reads as held for a steering command; a command with no key, such
  // as cmAbout, gives Qt::Key_unknown.
  EXPECT_EQ(KeyOf(cmSteerUp), Qt::Key_Up);
  EXPECT_EQ(KeyOf(cmSteerUp2), Qt::Key_A);
  EXPECT_EQ(KeyOf(cmSteerDown), Qt::Key_Down);
  EXPECT_EQ(KeyOf(cmSteerDown2), Qt::Key_Y);
  EXPECT_EQ(KeyOf(cmAbout), Qt::Key_unknown);
  // KeyName gives the German name shown in hints and after the tab of a menu caption; a command
  // reached only through the menu, such as cmChangePlayer, gives an empty name.
  EXPECT_EQ(KeyName(cmAskProgram), QStringLiteral("Esc"));
  EXPECT_EQ(KeyName(cmSettings), QStringLiteral("F2"));
  EXPECT_EQ(KeyName(cmStats), QStringLiteral("F3"));
  EXPECT_EQ(KeyName(cmFire), QStringLiteral("Leertaste"));
  EXPECT_EQ(KeyName(cmShowStart), QStringLiteral("Eingabetaste"));
  EXPECT_TRUE(KeyName(cmChangePlayer).isEmpty());
}

}  // namespace
}  // namespace kometora
