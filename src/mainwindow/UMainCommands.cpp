// What the keys and the menu items do: one command each, carried out here.
#include <QAction>
#include <QString>

#include <array>

#include "assets/UAssets.h"
#include "help/UHelp.h"
#include "settings/UFormSettings.h"
#include "mainwindow/UMain.h"
#include "mainwindow/UMainBoxes.h"
#include "mainwindow/UMainMenu.h"
#include "protocol/UProtocolOpen.h"
#include "assessmentview/USearchTestOpen.h"
#include "progressview/UProgressOpen.h"
#include "sound/USound.h"
#include "protocol/UStats.h"
#include "players/UUserManager.h"
#include "mainwindow/UVersion.h"

namespace kometora {
namespace {

using enum TCommand;

// The two sound switches of the menu: the option each keeps, how the sound
// player follows it and where the player file stores it.
struct TSoundSwitch {
  TCommand Command;
  bool TPlayerOptions::*Option;
  void (TSoundPlayer::*Apply)(bool AValue);
  const char* Key;
};

const std::array<TSoundSwitch, 2> SoundSwitches{{
    {cmSwitchSound, &TPlayerOptions::Sound, &TSoundPlayer::SetEnabled,
     OptionDefs.Sound.Key},
    {cmSwitchEngine, &TPlayerOptions::Engine, &TSoundPlayer::SetEngineEnabled,
     OptionDefs.Engine.Key},
}};

}  // namespace

void TFormMain::Execute(TCommand ACommand) {
  switch (ACommand) {
    case cmStartRightNeglect: StartRunFor(true); break;
    case cmStartLeftNeglect: StartRunFor(false); break;
    case cmShowStart: FRun->ShowStartScreen(); break;
    case cmFire: FRun->FireWeapon(); break;
    case cmPause: FRun->TogglePause(); break;
    case cmFastForward: FRun->FastForward(); break;
    case cmAskExercise: Ask(TAskKind::askExercise); break;
    case cmAskProgram: Ask(TAskKind::askProgram); break;
    case cmSettings: OpenSettings(); break;
    case cmChangePlayer:
      if (FRun->Screen() != TScreenKind::scGame && ChoosePlayer())
        FRun->ShowStartScreen();
      break;
    case cmStats: OpenStats(); break;
    case cmProtocol:
      if (FContext.Protocol)
        FContext.Protocol(FUsers->CurrentUser());
      else
        OpenProtocol(this, FUsers->CurrentUser());
      break;
    case cmSwitchSound: case cmSwitchEngine: SwitchSound(ACommand); break;
    case cmAbout: ShowAbout(); break;
    case cmHelp: ShowHelp(this, THelpPage::hpMain); break;
    case cmSearchTest: case cmPrintSearchSheet: case cmEnterPaperSheet:
      OpenSearchTest(ACommand);
      break;
    case cmProgress: case cmOverview: OpenProgress(ACommand); break;
    default: break;  // held keys act through the sampling before each step
  }
}

void TFormMain::OpenSettings() {
  if (FUsers->CurrentUser().empty() || FRun->Screen() == TScreenKind::scGame) return;
  const bool saved = FContext.Settings ? FContext.Settings(*FUsers)
                                       : TFormSettings::Execute(this, *FUsers);
  if (!saved || FAmEnde) return;
  ApplyPlayerOptions();
  Redraw();
}

void TFormMain::OpenStats() {
  if (FUsers->CurrentUser().empty() || FRun->Screen() == TScreenKind::scGame) return;
  if (FContext.Stats)
    FContext.Stats(FUsers->CurrentUser());
  else
    TFormStats::Execute(this, FUsers->CurrentUser());
}

void TFormMain::OpenSearchTest(TCommand ACommand) {
  const std::string& player = FUsers->CurrentUser();
  if (player.empty() || FRun->Screen() == TScreenKind::scGame) return;
  if (FContext.SearchTest) {
    FContext.SearchTest(ACommand, player);
  } else if (ACommand == cmSearchTest) {
    TakeSearchTest(this, player);
  } else if (ACommand == cmPrintSearchSheet) {
    PrintSearchSheet(this, player);
  } else {
    EnterPaperSheet(this, player);
  }
}

void TFormMain::OpenProgress(TCommand ACommand) {
  const std::string& player = FUsers->CurrentUser();
  if (player.empty() || FRun->Screen() == TScreenKind::scGame) return;
  if (FContext.Progress)
    FContext.Progress(ACommand, player);
  else if (ACommand == cmProgress)
    ShowProgress(this, DataFolder(), player);
  else
    ShowOverview(this, DataFolder(), FUsers->GetUsers());
}

// The menu item has already toggled its own check mark.
void TFormMain::SwitchSound(TCommand ASwitch) {
  for (const TSoundSwitch& s : SoundSwitches) {
    if (s.Command != ASwitch) continue;
    bool& on = FOpt.*s.Option;
    on = FMenu->Item(ASwitch)->isChecked();
    (Sound().*s.Apply)(on);
    try {
      FUsers->SetUserString(s.Key, FlagText(on));
    } catch (const EUserStoreError& E) {
      FBoxes->Inform(QStringLiteral("Kometora"), QString::fromStdString(E.what()),
                     true);
    }
  }
}

void TFormMain::ApplyPlayerOptions() {
  FOpt = LoadPlayerOptions(*FUsers, FUsers->CurrentUser());
  for (const TSoundSwitch& s : SoundSwitches) {
    (Sound().*s.Apply)(FOpt.*s.Option);
    FMenu->Item(s.Command)->setChecked(FOpt.*s.Option);
  }
}

void TFormMain::ShowAbout() {
  const QString text =
      QStringLiteral("Kometora ") + QString::fromLatin1(ProgramVersion) +
      QStringLiteral("\r\n"
                     "Training bei Neglect durch optokinetische Stimulation\r\n"
                     "\r\nGrafiken: ") +
      QString::fromStdString(FAssets->Folder()) + QStringLiteral("\r\n") +
      QStringLiteral("Klänge: %1 von %2")
          .arg(Sound().ReadyCount())
          .arg(SoundFileCount) +
      QStringLiteral("\r\nDaten: ") +
      QString::fromStdString(DataFolder());
  FBoxes->Inform(QStringLiteral("Über Kometora"), text, false);
}

}  // namespace kometora
