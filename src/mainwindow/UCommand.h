// What the main window can be asked to do, by a key or a menu item. The key
// table and the menu name these; the window carries them out in one place.
#pragma once

namespace kometora {

enum class TCommand {
  cmNone,
  // a run and its screens
  cmStartRightNeglect,  // a run for "Neglect rechts"
  cmStartLeftNeglect,
  cmShowStart,
  cmFire,
  cmPause,
  cmFastForward,
  cmAskExercise,
  cmAskProgram,
  // held, sampled before every step
  cmSteerUp,
  cmSteerUp2,
  cmSteerDown,
  cmSteerDown2,
  // side windows and switches outside a run
  cmContextMenu,  // the right button or the start screen's menu button
  cmSettings,
  cmChangePlayer,
  cmStats,
  cmProtocol,
  cmSwitchSound,
  cmSwitchEngine,
  cmAbout,
  cmHelp,
  // the search test for the current player, outside a run
  cmSearchTest,
  cmPrintSearchSheet,
  cmEnterPaperSheet,
  // the course of therapy, outside a run
  cmProgress,  // the current player's
  cmOverview,  // all players
};

}  // namespace kometora
