/*
 * Opens the dialogs that sit over the main window for the session's current player. Each entry
 * point first checks what it needs: a player name, and for the settings a reachable data folder.
 * It then calls the matching TMainContext callback when one is set, and otherwise the real dialog
 * with the session's data folder and user manager. The about box gathers the program version, the
 * assets folder, how many sounds are ready and where the data lives.
 */
#include "mainwindow/USideWindows.h"

#include <QDialog>
#include <QString>

#include "searchtestview/USearchTestOpen.h"
#include "assets/UAssets.h"
#include "mainwindow/UKeyTable.h"
#include "mainwindow/UMainBoxes.h"
#include "mainwindow/UPlayerSession.h"
#include "mainwindow/UVersion.h"
#include "platform/UFileUtil.h"
#include "platform/USharedFolder.h"
#include "players/UMachineSetting.h"
#include "players/UUserManager.h"
#include "records/UAnswerWithin.h"
#include "players/UWelcome.h"
#include "progressview/UProgressOpen.h"
#include "protocol/UProtocolOpen.h"
#include "protocol/UStats.h"
#include "settings/UFormSettings.h"
#include "sound/USound.h"

namespace kometora {

using enum TCommand;

namespace {

// Where the data folder was set for the whole machine, when it was.
QString MachineSettingLine() {
  const std::string setting = MachineSettingFile();
  // The result is empty unless the machine setting file names a data folder; the about text then
  // ends with the data folder line.
  if (MachineDataFolder(setting).empty()) return {};
  return QStringLiteral("\r\nFür alle Benutzer festgelegt in ") +
         QString::fromStdString(DisplayPath(setting));
}

}  // namespace

TSideWindows::TSideWindows(QWidget* AOwner, TMainContext AContext,
                           TPlayerSession& ASession, TMainBoxes& ABoxes,
                           const TAssets& AAssets)
    : FOwner(AOwner),
      FContext(std::move(AContext)),
      FSession(ASession),
      FBoxes(ABoxes),
      FAssets(AAssets) {}

std::optional<std::string> TSideWindows::ChoosePlayer() {
  // A welcome callback replaces the whole dialog, including its overview key.
  if (FContext.Welcome) return FContext.Welcome(FSession.Users());
  TFormWelcome dialog(FOwner);
  dialog.SetUserManager(&FSession.Users());
  // The overview opens over the welcome dialog itself and lists all users, since no player is
  // chosen yet.
  dialog.AddKey(KeyOf(cmOverview), [this, &dialog] {
    ShowOverview(&dialog, FSession.DataFolder(), FSession.Users().GetUsers());
  });
  // A cancelled or closed dialog gives nothing, as opposed to an empty name.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.SelectedUser();
}

bool TSideWindows::OpenSettings() {
  // Without a current player nothing opens, and false counts as not saved.
  if (FSession.PlayerName().empty()) return false;
  // An unreachable data folder is reported in a box, and the settings are not opened.
  if (!DataFolderReachable(FSession.DataFolder())) {
    FBoxes.Inform(QStringLiteral("Kometora"), QString::fromStdString(OptionsAwayMessage()), true);
    return false;
  }
  return FContext.Settings ? FContext.Settings(FSession.Users())
                           : TFormSettings::Execute(FOwner, FSession.Users());
}

void TSideWindows::Open(TCommand ACommand) {
  const std::string& player = FSession.PlayerName();
  switch (ACommand) {
    case cmStats:
      if (player.empty()) return;
      if (FContext.Stats)
        FContext.Stats(player);
      else
        TFormStats::Execute(FOwner, FSession.DataFolder(), player);
      break;
    case cmProtocol:
      // There is no player check here: the protocol gets the name as it stands, even when it is
      // empty.
      if (FContext.Protocol)
        FContext.Protocol(player);
      else
        OpenProtocol(FOwner, FSession.DataFolder(), player);
      break;
    case cmSearchTest: case cmPrintSearchSheet: case cmEnterPaperSheet:
      if (player.empty()) return;
      // One callback serves all three search test commands and receives the command to tell them
      // apart.
      if (FContext.SearchTest)
        FContext.SearchTest(ACommand, player);
      else if (ACommand == cmSearchTest)
        TakeSearchTest(FOwner, FSession.DataFolder(), player);
      else if (ACommand == cmPrintSearchSheet)
        PrintSearchSheet(FOwner, player);
      else
        EnterPaperSheet(FOwner, FSession.DataFolder(), player);
      break;
    case cmProgress: case cmOverview:
      if (player.empty()) return;
      if (FContext.Progress)
        FContext.Progress(ACommand, player);
      else if (ACommand == cmProgress)
        ShowProgress(FOwner, FSession.DataFolder(), player);
      else
        ShowOverview(FOwner, FSession.DataFolder(), FSession.Users().GetUsers());
      break;
    case cmAbout: ShowAbout(); break;
    // Commands not listed here are ignored.
    default: break;
  }
}

void TSideWindows::ShowAbout() {
  // The lines are joined with "\r\n". The sound line compares the player's ready count with
  // SoundFileCount, and the machine setting line is appended only when it is not empty.
  const QString text =
      QStringLiteral("Kometora ") + QString::fromLatin1(ProgramVersion) +
      QStringLiteral("\r\n"
                     "Training bei Neglect durch optokinetische Stimulation\r\n"
                     "\r\nGrafiken: ") +
      QString::fromStdString(FAssets.Folder()) + QStringLiteral("\r\n") +
      QStringLiteral("Klänge: %1 von %2")
          .arg(FSession.Sound().ReadyCount())
          .arg(SoundFileCount) +
      QStringLiteral("\r\nDaten: ") +
      QString::fromStdString(FSession.DataFolder()) + MachineSettingLine();
  FBoxes.Inform(QStringLiteral("Über Kometora"), text, false);
}

}  // namespace kometora
