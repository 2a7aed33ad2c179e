// The frame loop and the life of a run: fixed steps of 12.5 ms taken from a
// monotonic clock, starting, finishing and aborting runs, questions, pause,
// the foreground, and handing every run to the protocol exactly once.
#include <QMessageBox>
#include <QTimer>
#include <iostream>
#include <limits>
#include <utility>

#include "UAssets.h"
#include "UKeyState.h"
#include "UMain.h"
#include "UNumberText.h"
#include "UProtocol.h"
#include "USettings.h"
#include "USound.h"
#include "UUserManager.h"

namespace kometora {
namespace {

constexpr int StepBudget = 20;         // steps per call at most
constexpr double ElapsedCapMs = 250;   // real time taken per call at most
constexpr double FrameIntervalMs = 8;  // between frames when nothing stepped
constexpr std::int32_t FastForwardSec = 60;

}  // namespace

double TFormMain::NowMs() const {
  return FContext.Clock ? FContext.Clock() : FClock.ElapsedMs();
}

bool TFormMain::RunIsLive() const {
  return FAsk == TAskKind::askNone && FGame != nullptr &&
         FScreen != TScreenKind::scStart &&
         !(FScreen == TScreenKind::scGame && FPaused) && AppIsActive();
}

void TFormMain::AppIdle(QObject*, bool& ADone) {
  ADone = true;
  if (FAmEnde) return;
  const double now = NowMs();
  if (!RunIsLive()) {
    FLastTick = now;  // time that was not live is never made up
    return;
  }
  double dt = now - FLastTick;
  FLastTick = now;
  if (dt > ElapsedCapMs) dt = ElapsedCapMs;
  if (dt < 0) dt = 0;
  FAcc += dt;
  const bool stepped = FAcc >= StepMs;
  TakeSteps();
  if (stepped || now - FLastRender >= FrameIntervalMs) {
    Redraw();
    FLastRender = NowMs();
  } else {
    SleepMs(1);
  }
  ADone = false;
}

void TFormMain::TakeSteps() {
  int n = 0;
  while (FAcc >= StepMs && n < StepBudget && FGame) {
    if (FScreen == TScreenKind::scGame) SampleInput();
    FGame->Step();
    FAcc -= StepMs;
    ++n;
    if (FScreen == TScreenKind::scGame && FGame->Room() == TGameRoom::grEnd)
      FinishRun();
  }
  if (FAcc > StepMs) FAcc = StepMs;  // beyond the budget: dropped for good
}

void TFormMain::SampleInput() {
  FGame->KeyUp = FKeys->IsDown(Qt::Key_Up);
  FGame->KeyUp2 = FKeys->IsDown(Qt::Key_A);
  FGame->KeyDown = FKeys->IsDown(Qt::Key_Down);
  FGame->KeyDown2 = FKeys->IsDown(Qt::Key_Y);
}

void TFormMain::StartRun(bool AReverse) {
  FGame.reset();
  FGame = std::make_unique<TGame>(
      RoomWidthFor(static_cast<float>(FBox->width()),
                   static_cast<float>(FBox->height())),
      AReverse, FOpt.Minutes);
  FGame->Configure(FOpt.Tempo / 100.0, static_cast<TDriftMode>(FOpt.Drift),
                   FOpt.Diagonal, FOpt.Emergency, FOpt.Hunter);
  FAssets->ApplyMasks(*FGame);
  Sound().SetStereo(FOpt.Stereo, (!AReverse) != SpeakersSwapped(*FUsers));
  FPaused = false;
  FGame->SetOnSound([this](TGameSound S) { GameSound(S); });
  FGame->SetOnEngine([this](bool AOn) { GameEngine(AOn); });
  FGameStarted = std::chrono::system_clock::now();
  FProtocolPending = true;
  FScreen = TScreenKind::scGame;
  FGame->Start();
  try {
    FUsers->SetUserString(SideKey, AReverse ? SideRightValue : SideLeftValue);
  } catch (const EUserStoreError&) {
    // the side is only a remembered preference
  }
  HidePointer();
  FAcc = 0;
  FLastTick = NowMs();
  Redraw();
}

void TFormMain::FinishRun() {
  ProtocolRun(true);
  try {
    const std::string& player = FUsers->CurrentUser();
    std::int32_t games = StrToIntDef(FUsers->GetUserString(player, GamesKey, "0"), 0);
    if (games < std::numeric_limits<std::int32_t>::max()) ++games;
    FUsers->SetUserString(GamesKey, std::to_string(games));
  } catch (const EUserStoreError&) {
    // the count is informative; the run itself is in the protocol
  }
  FScreen = TScreenKind::scEnd;
  ShowPointer();
}

void TFormMain::AbortRun() {
  if (FProtocolPending) ProtocolRun(false);
  ShowStartScreen();
}

void TFormMain::ShowStartScreen() {
  FScreen = TScreenKind::scStart;
  FGame.reset();
  Sound().StopEngine();
  Sound().StopAll();
  ShowPointer();
  Redraw();
}

void TFormMain::ProtocolRun(bool ACompleted) {
  if (!FProtocolPending || !FGame) return;
  FProtocolPending = false;  // a failing write is never repeated
  const TGame& g = *FGame;
  TProtocolEntry e;
  e.Player = FUsers->CurrentUser();
  e.Started = FGameStarted;
  e.Reverse = g.Reverse();
  e.Minutes = g.Minutes();
  e.PlayedSec = g.PlayedSeconds();
  e.Completed = ACompleted;
  e.Figures = g.Figures();
  e.Wide = g.RoomW() > BaseRoomWidth;
  e.Tempo = FOpt.Tempo;
  e.Drift = FOpt.Drift;
  e.Diagonal = FOpt.Diagonal;
  e.Stereo = FOpt.Stereo;
  if (!WriteProtocol(e)) ReportUnstoredRun(ProtocolFile(e.Player));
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

void TFormMain::Ask(TAskKind AKind) {
  if (FAsk != TAskKind::askNone) return;  // questions never stack
  const QString text = AKind == TAskKind::askProgram
                           ? QStringLiteral("Möchten Sie das Programm beenden?")
                           : QStringLiteral("Möchten Sie die Übung beenden?");
  FAsk = AKind;
  ShowPointer();
  if (FScreen == TScreenKind::scGame) Sound().PauseEngine();
  bool yes = false;
  try {
    yes = AskBox(text);
  } catch (...) {
    yes = false;
  }
  FAsk = TAskKind::askNone;
  if (FAmEnde || FClosing) return;
  if (yes) {
    if (AKind == TAskKind::askExercise)
      AbortRun();
    else
      CloseProgram();
  } else if (FScreen == TScreenKind::scGame) {
    HidePointer();
    if (!FPaused) Sound().ResumeEngine();
    FLastTick = NowMs();
  }
  if (!FClosing) Redraw();
}

bool TFormMain::AskBox(const QString& AText) {
  if (FContext.Confirm) return FContext.Confirm(AText);
  QMessageBox box(QMessageBox::Question, QStringLiteral("Kometora"), AText,
                  QMessageBox::Yes | QMessageBox::No, this);
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

void TFormMain::TogglePause() {
  if (FScreen != TScreenKind::scGame) return;
  FPaused = !FPaused;
  if (FPaused) {
    Sound().PauseEngine();
  } else {
    Sound().ResumeEngine();
    FLastTick = NowMs();
  }
  Redraw();
}

void TFormMain::AppActivate(QObject*) {
  if (FAmEnde) return;
  FLastTick = NowMs();
  if (FScreen == TScreenKind::scGame && FAsk == TAskKind::askNone && !FPaused)
    Sound().ResumeEngine();
}

void TFormMain::AppDeactivate(QObject*) {
  if (FAmEnde) return;
  if (FScreen == TScreenKind::scGame) Sound().PauseEngine();
}

void TFormMain::GameSound(TGameSound ASound) { Sound().Play(ASound); }

void TFormMain::GameEngine(bool AOn) {
  if (AOn)
    Sound().StartEngine();
  else
    Sound().StopEngine();
}

void TFormMain::FastForward() {
  FGame->FastForward(FastForwardSec);
  if (FGame->Room() == TGameRoom::grEnd) FinishRun();
  FAcc = 0;
  FLastTick = NowMs();
  Redraw();
}

}  // namespace kometora
