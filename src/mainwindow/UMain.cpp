// What every part of the main window uses: the frame and its view, the
// question before ending, the player and the title, the sound player, and
// the window's side of a run.
#include "mainwindow/UMain.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>

#include "assets/UAssets.h"
#include "players/UDataFolder.h"
#include "mainwindow/UGameBox.h"
#include "mainwindow/UKeyTable.h"
#include "mainwindow/UMainBoxes.h"
#include "mainwindow/UScreenView.h"
#include "sound/USound.h"
#include "sound/USoundLoader.h"
#include "players/UUserManager.h"
#include "players/UWelcome.h"
#include "progressview/UProgressOpen.h"

namespace kometora {

std::int32_t TFormMain::RoomWidthFor(float AWidth, float AHeight) const {
  return FittedRoomWidth(FOpt.Wide, AWidth, AHeight);
}

std::int32_t TFormMain::CurrentRoomW() const {
  if (FRun->Screen() != TScreenKind::scStart && FRun->Game())
    return FRun->Game()->RoomW();
  return RoomWidthFor(static_cast<float>(FBox->width()),
                      static_cast<float>(FBox->height()));
}

TScreenView TFormMain::ScreenView() const {
  TScreenView v;
  if (FAmEnde) return v;  // no assets: the frame stays black
  v.Screen = FRun->Screen();
  v.Assets = FAssets.get();
  v.Game = FRun->Game();
  v.Acc = FLoop->Acc();
  v.Paused = FRun->Paused();
  v.RoomW = CurrentRoomW();
  v.Opt = FOpt;
  v.Player = PlayerName();
  return v;
}

void TFormMain::BoxDraw(QPainter& ACanvas, const QRectF& ADest) {
  const TFrameResult frame = FPainter.DrawFrame(ACanvas, ADest, ScreenView());
  if (frame.Place) FPlace = *frame.Place;
  if (frame.Hits) FHits = *frame.Hits;
}

const std::string& TFormMain::PlayerName() const {
  return FUsers->CurrentUser();
}

void TFormMain::StartRunFor(bool AReverse) {
  FRun->StartRun(AReverse,
                 RoomWidthFor(static_cast<float>(FBox->width()),
                              static_cast<float>(FBox->height())),
                 FOpt);
}

void TFormMain::Ask(TAskKind AKind) {
  if (FAsk != TAskKind::askNone) return;  // questions never stack
  const QString text = AKind == TAskKind::askProgram
                           ? QStringLiteral("Möchten Sie das Programm beenden?")
                           : QStringLiteral("Möchten Sie die Übung beenden?");
  FAsk = AKind;
  unsetCursor();
  FRun->QuestionOpened();
  bool yes = false;
  try {
    yes = FBoxes->Ask(text);
  } catch (...) {
    yes = false;
  }
  FAsk = TAskKind::askNone;
  if (FAmEnde || FQuitting) return;
  if (yes && AKind == TAskKind::askProgram)
    CloseProgram();
  else
    FRun->QuestionAnswered(yes);
  if (!FQuitting) Redraw();
}

// The caption is what the taskbar shows for the borderless window.
void TFormMain::SetTitle(const std::string& APlayer) {
  const QString title = QStringLiteral("Kometora");
  setWindowTitle(APlayer.empty() ? title
                                 : title + QStringLiteral("  -  ") +
                                       QString::fromStdString(APlayer));
}

bool TFormMain::ChoosePlayer() {
  std::optional<std::string> chosen;
  if (FContext.Welcome) {
    chosen = FContext.Welcome(*FUsers);
  } else {
    TFormWelcome dialog(this);
    dialog.SetUserManager(FUsers.get());
    dialog.AddKey(KeyOf(TCommand::cmOverview), [this, &dialog] {
      ShowOverview(&dialog, DataFolder(), FUsers->GetUsers());
    });
    if (dialog.exec() == QDialog::Accepted) chosen = dialog.SelectedUser();
  }
  if (!chosen || FAmEnde) return false;
  FUsers->SetCurrentUser(*chosen);
  try {
    FUsers->SetLastUser(*chosen);
  } catch (const EUserStoreError& E) {
    FBoxes->Inform(QStringLiteral("Kometora"), QString::fromStdString(E.what()),
                   true);
  }
  ApplyPlayerOptions();
  SetTitle(FUsers->CurrentUser());
  return true;
}

void TFormMain::StartSound() {
  if (FSound) return;
  const std::string folder = FContext.SoundFolder.empty()
                                 ? FindSoundFolder()
                                 : FContext.SoundFolder;
  FSound = std::make_unique<TSoundPlayerLoader>(folder, FContext.Media);
}

TSoundPlayer& TFormMain::Sound() {
  StartSound();
  return FSound->Player();
}

std::string TFormMain::DataFolder() const {
  return FContext.DataFolder.empty() ? GetDataFolder() : FContext.DataFolder;
}

void TFormMain::CloseProgram() {
  if (FQuitting) return;
  FQuitting = true;
  hide();
  // Leaves every loop, also a modal one that is open right now; main() then
  // destroys the window.
  QCoreApplication::exit(0);
}

void TFormMain::Redraw() {
  ++FFrameCount;
  FBox->repaint();
}

}  // namespace kometora
