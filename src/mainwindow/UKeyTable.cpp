#include "mainwindow/UKeyTable.h"

#include <array>

namespace kometora {
namespace {

using enum TOnScreens;
using enum TCommand;

constexpr Qt::KeyboardModifiers None = Qt::NoModifier;
constexpr Qt::KeyboardModifiers CtrlShift =
    Qt::ControlModifier | Qt::ShiftModifier;

// The first row that fits a press decides it, so a key's own command stands
// before the row that only consumes it elsewhere.
// clang-format off
constexpr std::array<TKeyBinding, 25> KeyBindings{{
    // Screens   Key             Modifiers  Command              Consumed Shown
    {onOutside,  Qt::Key_Escape, None,      cmAskProgram,        false, "Esc"},
    {onGame,     Qt::Key_Escape, None,      cmAskExercise,       false, "Esc"},
    {onOutside,  Qt::Key_F1,     None,      cmHelp,              false, "F1"},
    {onOutside,  Qt::Key_F2,     None,      cmSettings,          false, "F2"},
    {onOutside,  Qt::Key_F3,     None,      cmStats,             false, "F3"},
    {onOutside,  Qt::Key_F5,     None,      cmSearchTest,        false, "F5"},
    {onOutside,  Qt::Key_F6,     None,      cmPrintSearchSheet,  false, "F6"},
    {onOutside,  Qt::Key_F7,     None,      cmEnterPaperSheet,   false, "F7"},
    {onOutside,  Qt::Key_F8,     None,      cmProgress,          false, "F8"},
    {onOutside,  Qt::Key_F9,     None,      cmOverview,          false, "F9"},
    {onStart,    Qt::Key_Left,   None,      cmStartRightNeglect, true,  ""},
    {onStart,    Qt::Key_Right,  None,      cmStartLeftNeglect,  true,  ""},
    {onEnd,      Qt::Key_Return, None,      cmShowStart,         false, "Eingabetaste"},
    {onEnd,      Qt::Key_Enter,  None,      cmShowStart,         false, "Eingabetaste"},
    {onGame,     Qt::Key_Space,  None,      cmFire,              true,  "Leertaste"},
    {onGame,     Qt::Key_P,      None,      cmPause,             true,  "P"},
    {onGame,     Qt::Key_V,      CtrlShift, cmFastForward,       false, ""},
    // held keys: the loop samples them before every step of a run
    {onAll,      Qt::Key_Up,     None,      cmSteerUp,           true,  ""},
    {onAll,      Qt::Key_A,      None,      cmSteerUp2,          true,  "A"},
    {onAll,      Qt::Key_Down,   None,      cmSteerDown,         true,  ""},
    {onAll,      Qt::Key_Y,      None,      cmSteerDown2,        true,  "Y"},
    // kept from the platform on the screens where they do nothing
    {onAll,      Qt::Key_Left,   None,      cmNone,              true,  ""},
    {onAll,      Qt::Key_Right,  None,      cmNone,              true,  ""},
    {onAll,      Qt::Key_Space,  None,      cmNone,              true,  ""},
    {onAll,      Qt::Key_P,      None,      cmNone,              true,  ""},
}};
// clang-format on

constexpr bool Covers(TOnScreens AScreens, TScreenKind AScreen) {
  return (static_cast<unsigned>(AScreens) &
          (1u << static_cast<unsigned>(AScreen))) != 0;
}

bool Fits(const TKeyBinding& ABinding, TScreenKind AScreen, int AKey,
          Qt::KeyboardModifiers AModifiers) {
  // Not testFlags: it asks for no modifier at all when given none.
  return ABinding.Key == AKey && Covers(ABinding.Screens, AScreen) &&
         (AModifiers & ABinding.Modifiers) == ABinding.Modifiers;
}

const TKeyBinding* BindingOf(TCommand ACommand) {
  for (const TKeyBinding& b : KeyBindings)
    if (b.Command == ACommand) return &b;
  return nullptr;
}

}  // namespace

TKeyAction KeyAction(TScreenKind AScreen, int AKey,
                     Qt::KeyboardModifiers AModifiers) {
  for (const TKeyBinding& b : KeyBindings)
    if (Fits(b, AScreen, AKey, AModifiers)) return {b.Command, b.Consumed};
  return {};
}

Qt::Key KeyOf(TCommand ACommand) {
  const TKeyBinding* b = BindingOf(ACommand);
  return b ? b->Key : Qt::Key_unknown;
}

QString KeyName(TCommand ACommand) {
  const TKeyBinding* b = BindingOf(ACommand);
  return b ? QString::fromUtf8(b->Shown) : QString();
}

}  // namespace kometora
