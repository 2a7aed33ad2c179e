// What every part of the main window uses: the frame and its view, the
// question before ending, message boxes, the player and the title, the
// sound player, the mouse pointer, and the window's side of a run.
#include "UMain.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>
#include <iostream>
#include <utility>

#include "UAssets.h"
#include "UDataFolder.h"
#include "UGameBox.h"
#include "UKeyState.h"
#include "UScreenView.h"
#include "USound.h"
#include "USoundLoader.h"
#include "UUserManager.h"
#include "UWelcome.h"

namespace kometora {

std::int32_t TFormMain::RoomWidthFor(float AWidth, float AHeight) const {
  return FittedRoomWidth(FOpt.Wide, AWidth, AHeight);
}

std::int32_t TFormMain::CurrentRoomW() const {
  const TScreenKind screen = FRun->Screen();
  if ((screen == TScreenKind::scGame || screen == TScreenKind::scEnd) &&
      FRun->Game())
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
  ShowPointer();
  FRun->QuestionOpened();
  bool yes = false;
  try {
    yes = AskBox(text);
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

bool TFormMain::AskBox(const QString& AText) {
  if (FContext.Confirm) return FContext.Confirm(AText);
  QMessageBox box(QMessageBox::Question, QStringLiteral("Kometora"), AText,
                  QMessageBox::Yes | QMessageBox::No, this);
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

void TFormMain::InformBox(const QString& ATitle, const QString& AText,
                          bool AWarning) {
  if (FContext.Inform) {
    FContext.Inform(ATitle, AText);
    return;
  }
  QMessageBox box(AWarning ? QMessageBox::Warning : QMessageBox::Information,
                  ATitle, AText, QMessageBox::Ok, isVisible() ? this : nullptr);
  box.exec();
}

// The caption is what the taskbar shows for the borderless window.
void TFormMain::SetTitle(const std::string& APlayer) {
  FTitelBasis = QStringLiteral("Kometora");
  setWindowTitle(APlayer.empty() ? FTitelBasis
                                 : FTitelBasis + QStringLiteral("  -  ") +
                                       QString::fromStdString(APlayer));
}

bool TFormMain::ChoosePlayer() {
  std::optional<std::string> chosen;
  if (FContext.Welcome) {
    chosen = FContext.Welcome(*FUsers);
  } else {
    TFormWelcome dialog(this);
    dialog.SetUserManager(FUsers.get());
    if (dialog.exec() == QDialog::Accepted) chosen = dialog.SelectedUser();
  }
  if (!chosen || FAmEnde) return false;
  FUsers->SetCurrentUser(*chosen);
  try {
    FUsers->SetLastUser(*chosen);
  } catch (const EUserStoreError& E) {
    InformBox(QStringLiteral("Kometora"), QString::fromStdString(E.what()),
              true);
  }
  ApplyPlayerOptions();
  SetTitle(FUsers->CurrentUser());
  return true;
}

void TFormMain::ApplyPlayerOptions() {
  FOpt = LoadPlayerOptions(*FUsers, FUsers->CurrentUser());
  Sound().SetEnabled(FOpt.Sound);
  Sound().SetEngineEnabled(FOpt.Engine);
  MenuSound->setChecked(FOpt.Sound);
  MenuEngine->setChecked(FOpt.Engine);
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

void TFormMain::SampleInput(TGame& AGame) {
  AGame.KeyUp = FKeys->IsDown(Qt::Key_Up);
  AGame.KeyUp2 = FKeys->IsDown(Qt::Key_A);
  AGame.KeyDown = FKeys->IsDown(Qt::Key_Down);
  AGame.KeyDown2 = FKeys->IsDown(Qt::Key_Y);
}

// A run that reached neither the protocol nor its pending file is lost, and
// the therapist must know. The box follows once the run has ended; when the
// window is going away, standard error is all that is left.
void TFormMain::ReportUnstoredRun(const std::string& AProtocolFile) {
  FUnstoredRun = QStringLiteral("Der Durchgang konnte nicht gespeichert werden:\r\n") +
                 QString::fromStdString(AProtocolFile);
  if (FAmEnde) {
    std::cerr << std::exchange(FUnstoredRun, {}).toStdString() << std::endl;
    return;
  }
  QTimer::singleShot(0, this, [this] { ShowUnstoredRun(); });
}

void TFormMain::ShowUnstoredRun() {
  if (FUnstoredRun.isEmpty() || FAmEnde) return;
  InformBox(QStringLiteral("Kometora"), std::exchange(FUnstoredRun, {}), true);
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

void TFormMain::ShowPointer() { unsetCursor(); }

void TFormMain::HidePointer() { setCursor(Qt::BlankCursor); }

bool TFormMain::AppIsActive() const {
  if (FContext.AppActive) return FContext.AppActive();
  return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

}  // namespace kometora
