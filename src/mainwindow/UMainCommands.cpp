// What the keys, the clicks and the menu items do: one command each,
// carried out here, and the question before a run or the program ends.
#include <QAction>
#include <QString>

#include "help/UHelp.h"
#include "mainwindow/UGameBox.h"
#include "mainwindow/UMain.h"
#include "mainwindow/UMainBoxes.h"
#include "mainwindow/UMainMenu.h"
#include "mainwindow/UPlayerSession.h"
#include "mainwindow/USideWindows.h"
#include "players/UUserManager.h"

namespace kometora {

using enum TCommand;

// Dispatches a command to the run, the session, the menu or the side windows. Held keys and
// unknown commands fall through to default and do nothing here.
void TFormMain::Execute(TCommand ACommand) {
  // True on the start and end screens. The menu, settings, player change and statistics windows
  // are ignored during a game; only the protocol, about and help act anywhere.
  const bool outsideRun = FRun->Screen() != TScreenKind::scGame;
  switch (ACommand) {
    case cmStartRightNeglect: case cmStartLeftNeglect:
      // The first argument is true for right neglect. The room width is measured from the paint
      // box at this moment, and the run keeps it while it lasts.
      FRun->StartRun(ACommand == cmStartRightNeglect,
                     FSession->RoomWidthFor(static_cast<float>(FBox->width()),
                                            static_cast<float>(FBox->height())),
                     FSession->Options());
      break;
    case cmShowStart: FRun->ShowStartScreen(); break;
    case cmFire: FRun->FireWeapon(); break;
    case cmPause: FRun->TogglePause(); break;
    case cmFastForward: FRun->FastForward(); break;
    case cmAskExercise: Ask(TAskKind::askExercise); break;
    case cmAskProgram: Ask(TAskKind::askProgram); break;
    case cmContextMenu:
      if (outsideRun) FMenu->PopupAtCursor();
      break;
    case cmSettings:
      // Options are reloaded and redrawn only when the settings dialog reports OK and the window
      // has not reached phEnding.
      if (outsideRun && FSide->OpenSettings() && FPhase != TPhase::phEnding) {
        FSession->LoadOptions();
        FBox->Redraw();
      }
      break;
    case cmChangePlayer:
      if (outsideRun && ChoosePlayer()) FRun->ShowStartScreen();
      break;
    // The menu item has already toggled its own check mark.
    case cmSwitchSound: case cmSwitchEngine:
      try {
        FSession->SetSwitch(ACommand, FMenu->Item(ACommand)->isChecked());
      } catch (const EUserStoreError& E) {
        FBoxes->WarnOf(E);
      }
      break;
    case cmStats: case cmSearchTest: case cmPrintSearchSheet:
    case cmEnterPaperSheet: case cmProgress: case cmOverview:
      if (outsideRun) FSide->Open(ACommand);
      break;
    case cmProtocol: case cmAbout: FSide->Open(ACommand); break;
    case cmHelp: ShowHelp(this, THelpPage::hpMain); break;
    default: break;  // held keys act through the sampling before each step
  }
}

void TFormMain::Ask(TAskKind AKind) {
  if (FBoxes->Asking()) return;  // questions never stack
  const QString text = AKind == TAskKind::askProgram
                           ? QStringLiteral("Möchten Sie das Programm beenden?")
                           : QStringLiteral("Möchten Sie die Übung beenden?");
  unsetCursor();
  // Paired with QuestionAnswered or CloseProgram below, so the run knows a question is open while
  // the box waits for its answer.
  FRun->QuestionOpened();
  const bool yes = FBoxes->Ask(text);
  // The window may have started quitting while the question was open. In that case the answer is
  // dropped and nothing is redrawn.
  if (FPhase >= TPhase::phQuitting) return;
  if (yes && AKind == TAskKind::askProgram)
    CloseProgram();
  else
    FRun->QuestionAnswered(yes);
  // CloseProgram can move the phase on, so the box is redrawn only if the window is still before
  // phQuitting.
  if (FPhase < TPhase::phQuitting) FBox->Redraw();
}

}  // namespace kometora
