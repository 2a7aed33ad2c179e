// The context menu outside a run, its item handlers and the about box.
#include <QCursor>
#include <QMenu>

#include "UAssets.h"
#include "UFormSettings.h"
#include "UMain.h"
#include "UProtocolOpen.h"
#include "USound.h"
#include "UStats.h"
#include "UUserManager.h"
#include "UVersion.h"

namespace kometora {

void TFormMain::CreateMenu() {
  PopupMenuMain = new QMenu(this);
  // The text after the tab is shown right-aligned as a hint only; F2, F3 and
  // Esc act through the key handler.
  auto add = [this](const char* ACaption, void (TFormMain::*AHandler)()) {
    QAction* item = PopupMenuMain->addAction(QString::fromUtf8(ACaption));
    connect(item, &QAction::triggered, this, AHandler);
    return item;
  };
  MenuSettings = add("Einstellungen ...\tF2", &TFormMain::MenuSettingsClick);
  MenuUser = add("Spieler wechseln ...", &TFormMain::MenuUserClick);
  MenuStats = add("Verlauf ...\tF3", &TFormMain::MenuStatsClick);
  MenuProtocol = add("Protokoll öffnen", &TFormMain::MenuProtocolClick);
  MenuSound = add("Klänge", &TFormMain::MenuSoundClick);
  MenuEngine = add("Motorgeräusch", &TFormMain::MenuEngineClick);
  MenuSound->setCheckable(true);
  MenuSound->setChecked(true);
  MenuEngine->setCheckable(true);
  MenuEngine->setChecked(true);
  MenuSep1 = PopupMenuMain->addSeparator();
  MenuAbout = add("Über Kometora ...", &TFormMain::MenuAboutClick);
  MenuSep2 = PopupMenuMain->addSeparator();
  MenuQuit = add("Beenden\tEsc", &TFormMain::MenuQuitClick);
}

void TFormMain::PopupAtCursor() {
  if (FContext.Popup)
    FContext.Popup(*PopupMenuMain);
  else
    PopupMenuMain->exec(QCursor::pos());
}

void TFormMain::MenuSettingsClick() {
  if (FUsers->CurrentUser().empty() || FRun->Screen() == TScreenKind::scGame) return;
  const bool saved = FContext.Settings ? FContext.Settings(*FUsers)
                                       : TFormSettings::Execute(this, *FUsers);
  if (!saved || FAmEnde) return;
  ApplyPlayerOptions();
  Redraw();
}

void TFormMain::MenuUserClick() {
  if (FRun->Screen() == TScreenKind::scGame) return;
  if (ChoosePlayer()) FRun->ShowStartScreen();
}

void TFormMain::MenuStatsClick() {
  if (FUsers->CurrentUser().empty() || FRun->Screen() == TScreenKind::scGame) return;
  if (FContext.Stats)
    FContext.Stats(FUsers->CurrentUser());
  else
    TFormStats::Execute(this, FUsers->CurrentUser());
}

void TFormMain::MenuProtocolClick() {
  if (FContext.Protocol)
    FContext.Protocol(FUsers->CurrentUser());
  else
    OpenProtocol(this, FUsers->CurrentUser());
}

void TFormMain::MenuSoundClick() {
  // The action has already toggled its own check mark.
  FOpt.Sound = MenuSound->isChecked();
  Sound().SetEnabled(FOpt.Sound);
  try {
    FUsers->SetUserString(OptionDefs.Sound.Key, FlagText(FOpt.Sound));
  } catch (const EUserStoreError& E) {
    InformBox(QStringLiteral("Kometora"), QString::fromStdString(E.what()),
              true);
  }
}

void TFormMain::MenuEngineClick() {
  FOpt.Engine = MenuEngine->isChecked();
  Sound().SetEngineEnabled(FOpt.Engine);
  try {
    FUsers->SetUserString(OptionDefs.Engine.Key, FlagText(FOpt.Engine));
  } catch (const EUserStoreError& E) {
    InformBox(QStringLiteral("Kometora"), QString::fromStdString(E.what()),
              true);
  }
}

void TFormMain::MenuAboutClick() {
  const QString text =
      QStringLiteral("Kometora ") + QString::fromLatin1(ProgramVersion) +
      QStringLiteral("\r\n"
                     "Training bei Neglect durch optokinetische Stimulation\r\n"
                     "\r\nGrafiken: ") +
      QString::fromStdString(FAssets->Folder()) + QStringLiteral("\r\n") +
      QStringLiteral("Klänge: %1 von 12").arg(Sound().ReadyCount()) +
      QStringLiteral("\r\nDaten: ") +
      QString::fromStdString(DataFolder());
  InformBox(QStringLiteral("Über Kometora"), text, false);
}

void TFormMain::MenuQuitClick() { Ask(TAskKind::askProgram); }

}  // namespace kometora
