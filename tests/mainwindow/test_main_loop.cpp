// The frame loop and the life of a run, with a clock and a foreground state
// that the test controls.
#include <QCoreApplication>
#include <QMessageBox>
#include <QTimer>

#include <filesystem>
#include <fstream>

#include "mainwindow_fixture.h"

namespace kometora {
namespace {

using LoopTest = MainWindowTest;

TEST_F(LoopTest, StartsWithoutAStepThenTakesEightyStepsPerSecond) {
  Open();
  Driver->StartRun(false);
  EXPECT_FALSE(Idle(0)) << "a live run never lets the platform block";
  EXPECT_EQ(Steps(), 0);
  Idle(Step);
  EXPECT_EQ(Steps(), 1);
  for (int i = 0; i < 125; ++i) Idle(8);  // one second in frame-sized calls
  EXPECT_EQ(Steps(), 81);
  EXPECT_LE(Driver->Acc(), Step);
}

TEST_F(LoopTest, LongCallsAreCappedAndTheRestIsDropped) {
  struct Case {
    double Ms;
    int Steps;
    double Acc;
  };
  // 250 ms at most per call, 20 steps at most, the accumulator left at 12.5
  // at most: a stall is never made up later.
  for (const Case c : {Case{1000, 20, 0}, Case{250, 20, 0}, Case{30, 2, 5},
                       Case{-40, 0, 0}}) {
    Open();
    Driver->StartRun(false);
    Idle(c.Ms);
    EXPECT_EQ(Steps(), c.Steps) << c.Ms;
    EXPECT_DOUBLE_EQ(Driver->Acc(), c.Acc) << c.Ms;
    Idle(0);
    EXPECT_EQ(Steps(), c.Steps) << "no catching up after " << c.Ms;
  }
}

TEST_F(LoopTest, AStallKeepsOnlyTheTimeCarriedIntoIt) {
  Open();
  Driver->StartRun(false);
  Idle(7);
  Idle(1000);
  EXPECT_EQ(Steps(), 20);
  EXPECT_DOUBLE_EQ(Driver->Acc(), 7);
  Idle(5.5);
  EXPECT_EQ(Steps(), 21);
  EXPECT_DOUBLE_EQ(Driver->Acc(), 0);
}

// While the run is not live the loop blocks, takes no step and does not make
// up the time afterwards.
TEST_F(LoopTest, NothingIsSteppedWhileNotLiveAndNothingIsMadeUp) {
  enum class How { Question, Pause, Background };
  for (How how : {How::Question, How::Pause, How::Background}) {
    Open();
    Driver->StartRun(false);
    Idle(Step);
    ASSERT_EQ(Steps(), 1);
    bool blockedInside = false;
    std::int64_t stepsInside = -1;
    auto wait = [&] {
      blockedInside = Idle(5000);
      stepsInside = Steps();
    };
    switch (how) {
      case How::Question:
        Answer = [&] { wait(); return false; };
        Driver->Key(Qt::Key_Escape);
        break;
      case How::Pause:
        Driver->Key(Qt::Key_P);
        wait();
        Driver->Key(Qt::Key_P);
        break;
      case How::Background:
        Active = false;
        Driver->AppDeactivate();
        wait();
        Active = true;
        Driver->AppActivate();
        break;
    }
    EXPECT_TRUE(blockedInside) << static_cast<int>(how);
    EXPECT_EQ(stepsInside, 1) << static_cast<int>(how);
    Idle(Step);
    EXPECT_EQ(Steps(), 2) << static_cast<int>(how);
    EXPECT_EQ(Driver->Screen(), TScreenKind::scGame);
  }
}

// Leaving the foreground pauses the engine of a run; coming back resumes it
// only when neither the pause nor an open question holds it.
TEST_F(LoopTest, TheForegroundPausesAndResumesTheEngineOfARun) {
  enum class How { Running, Paused, Question };
  struct Case {
    How Holder;
    int Pauses;   // engine paused on leaving the foreground
    int Resumes;  // engine resumed on coming back
  };
  for (const Case c : {Case{How::Running, 1, 1}, Case{How::Paused, 0, 0},
                       Case{How::Question, 0, 0}}) {
    const int how = static_cast<int>(c.Holder);
    Open();
    Driver->StartRun(false);
    Idle(Step);
    if (c.Holder == How::Paused) Driver->TogglePause();
    int pauses = -1, resumes = -1;
    auto leaveAndReturn = [&] {
      Media.Log.clear();
      Active = false;
      Driver->AppDeactivate();
      pauses = Media.Count("pause an_engine");
      Active = true;
      Driver->AppActivate();
      resumes = Media.Count("resume an_engine");
    };
    if (c.Holder == How::Question) {
      Answer = [&] { leaveAndReturn(); return false; };
      Driver->Key(Qt::Key_Escape);
      Answer = nullptr;
    } else {
      leaveAndReturn();
    }
    EXPECT_EQ(pauses, c.Pauses) << how;
    EXPECT_EQ(resumes, c.Resumes) << how;
    EXPECT_EQ(Driver->Paused(), c.Holder == How::Paused) << how;
  }
}

TEST_F(LoopTest, TheEndOfARunInsideABatchIsProtocolledOnce) {
  Open();
  Driver->StartRun(true);
  // Four of the five minutes skipped; the last one runs in batches.
  for (int i = 0; i < 4; ++i) Driver->Key(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_EQ(Driver->Screen(), TScreenKind::scGame);
  int calls = 0;
  while (Driver->Screen() == TScreenKind::scGame && calls < 1000) {
    Idle(250);
    ++calls;
  }
  ASSERT_EQ(Driver->Screen(), TScreenKind::scEnd);
  auto positions = [&] {
    std::vector<double> xs;
    TConstInstArray order;
    Driver->Game()->DrawOrder(order);
    for (const TInst* i : order) xs.push_back(i->X);
    return xs;
  };
  const auto before = positions();
  for (int i = 0; i < 10; ++i) Idle(250);
  EXPECT_NE(positions(), before) << "the end room keeps moving";
  const auto runs = ProtocolRuns(Player);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(CountContaining(runs, ";vollständig;"), 1);
  EXPECT_EQ(CountContaining(runs, ";Neglect rechts;"), 1);
  EXPECT_EQ(Users().GetUserString(Player, "Spiele", ""), "1");
  EXPECT_EQ(Users().GetUserString(Player, "Seite", ""), "rechts");
  EXPECT_FALSE(Driver->PointerHidden());
  // Back to the start and quitting record nothing more.
  Driver->Key(Qt::Key_Return);
  EXPECT_EQ(Driver->Screen(), TScreenKind::scStart);
  EXPECT_EQ(Driver->Game(), nullptr);
  Form.reset();
  EXPECT_EQ(ProtocolRuns(Player).size(), 1u);
}

// "Spiele" is read like every stored integer: a sign may lead, anything
// else that is not a number counts as 0.
TEST_F(LoopTest, RunCountSurvivesAGarbledValue) {
  Open();
  for (const auto& [stored, after] : {std::pair{"7x", "1"}, std::pair{"+5", "6"}}) {
    Users().SetUserString("Spiele", stored);
    Driver->StartRun(false);
    for (int i = 0; i < 7; ++i)
      Driver->Key(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(Driver->Screen(), TScreenKind::scEnd);
    EXPECT_EQ(Users().GetUserString(Player, "Spiele", ""), after) << stored;
  }
}

// Esc during a run asks; the answer decides between aborting and going on.
TEST_F(LoopTest, EscapeQuestionDuringARun) {
  struct Case {
    bool Paused;
    bool Yes;
    TScreenKind Screen;
    bool PausedAfter;
    int Aborted;      // protocol lines "abgebrochen"
    int Resumes;      // engine resumed after the question
  };
  for (const Case c : {Case{false, true, TScreenKind::scStart, false, 1, 0},
                       Case{false, false, TScreenKind::scGame, false, 0, 1},
                       Case{true, false, TScreenKind::scGame, true, 0, 0}}) {
    Close();
    SetUp();
    Open();
    Driver->StartRun(false);
    Idle(100);
    if (c.Paused) Driver->TogglePause();
    bool pointerShownInside = false;
    Answer = [&] {
      pointerShownInside = !Driver->PointerHidden();
      return c.Yes;
    };
    Media.Log.clear();
    Driver->Key(Qt::Key_Escape);
    ASSERT_EQ(Questions.size(), 1u);
    EXPECT_EQ(Questions.back(), QStringLiteral("Möchten Sie die Übung beenden?"));
    Questions.clear();
    EXPECT_TRUE(pointerShownInside);
    EXPECT_EQ(Driver->Screen(), c.Screen);
    EXPECT_EQ(Driver->Paused(), c.PausedAfter);
    EXPECT_EQ(CountContaining(ProtocolRuns(Player), ";abgebrochen;"), c.Aborted);
    EXPECT_EQ(Media.Count("resume an_engine"), c.Resumes);
    EXPECT_EQ(Driver->PointerHidden(), c.Screen == TScreenKind::scGame);
  }
}

TEST_F(LoopTest, QuestionsNeverStackAndKeysWaitForTheAnswer) {
  Open();
  Driver->StartRun(false);
  int keyResult = -1;
  Answer = [&] {
    Form->Menu().Item(TCommand::cmAskProgram)->trigger();  // a second question is refused
    keyResult = Driver->Key(Qt::Key_P);
    return false;
  };
  Driver->Key(Qt::Key_Escape);
  EXPECT_EQ(Questions.size(), 1u);
  EXPECT_EQ(keyResult, Qt::Key_P) << "the key stays for the question";
  EXPECT_FALSE(Driver->Paused());
}

// A close request from outside (a window manager) asks as quitting does;
// after "Ja" the destruction records the run that was going on.
TEST_F(LoopTest, ClosingTheWindowAsksFirstAndRecordsTheRunAsAborted) {
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "Ja" : "Nein");
    Questions.clear();
    const std::size_t before = ProtocolRuns(Player).size();
    Open();
    Form->show();
    Driver->StartRun(false);
    Idle(2000);
    Answer = [yes] { return yes; };
    Form->close();
    EXPECT_EQ(Questions, std::vector<QString>{"Möchten Sie das Programm beenden?"});
    EXPECT_EQ(Form->isVisible(), !yes);
    EXPECT_EQ(ProtocolRuns(Player).size(), before) << "written by the destruction";
    if (!yes) {
      const std::int64_t steps = Steps();
      Idle(1000);
      EXPECT_GT(Steps(), steps) << "the run goes on";
    }
    Close();
    const auto runs = ProtocolRuns(Player);
    ASSERT_EQ(runs.size(), before + 1);
    EXPECT_EQ(CountContaining(runs, ";abgebrochen;"), static_cast<int>(before + 1));
  }
}

// The session ending (Qt announces it as quitting; Windows ends the process
// right after): the run is in the protocol at once, not only when main()
// destroys the window, and only once.
TEST_F(LoopTest, TheSessionsEndStoresTheRunAtOnce) {
  const std::size_t before = ProtocolRuns(Player).size();
  Open();
  Form->show();
  Driver->StartRun(false);
  Idle(1000);
  ASSERT_TRUE(QMetaObject::invokeMethod(qApp, "aboutToQuit", Qt::DirectConnection));
  auto runs = ProtocolRuns(Player);
  ASSERT_EQ(runs.size(), before + 1);
  EXPECT_EQ(CountContaining(runs, ";abgebrochen;"), static_cast<int>(before + 1));
  Close();
  EXPECT_EQ(ProtocolRuns(Player).size(), before + 1);
}

// Inside a nested loop (here a message box) a close request is dropped: no
// question on top of the dialog, and the program stays.
TEST_F(LoopTest, ACloseRequestDuringADialogIsDropped) {
  Open();
  Form->show();
  Answer = [] { return true; };
  QMessageBox box(QMessageBox::Information, "Kometora", "?", QMessageBox::Ok, Form.get());
  QTimer::singleShot(0, &box, [&] {
    Form->close();
    box.accept();
  });
  box.exec();
  QCoreApplication::processEvents();
  EXPECT_TRUE(Questions.empty());
  EXPECT_TRUE(Form->isVisible());
}

TEST_F(LoopTest, CancellingThePlayerChoiceAtStartWritesNothing) {
  Chosen.reset();
  Open();
  EXPECT_TRUE(Form->Session().PlayerName().empty());
  Driver.reset();
  Form.reset();
  EXPECT_FALSE(std::filesystem::exists(ProtocolFile(GetDataFolder(), Player)));
  TUserManager users(GetDataFolder());
  EXPECT_EQ(users.LastUser(), "");
}

TEST_F(LoopTest, StartRunTakesThePlayersOptions) {
  TUserManager users(GetDataFolder());
  users.SetCurrentUser(Player);
  users.SetUserString("Minuten", "15");
  users.SetUserString("Breitbild", "0");
  users.SetUserString("Stereo", "1");
  users.SetProgramString("Lautsprecher", "getauscht");
  Open();
  Driver->StartRun(false);
  const TGame& g = *Driver->Game();
  EXPECT_EQ(g.Minutes(), 15);
  EXPECT_EQ(g.Zeit(), 15 * 60 - 1);
  EXPECT_TRUE(Driver->PointerHidden());
  EXPECT_TRUE(Driver->ProtocolPending());
  // Swapped speakers put the stressed side of "Neglect links" on the right.
  EXPECT_GT(Media.Volume("an_expl", "right"), Media.Volume("an_expl", "left"));
}

TEST_F(LoopTest, RoomWidthFollowsTheMonitorAndTheWideOption) {
  struct Case {
    bool Wide;
    float W, H;
    std::int32_t Room;
  };
  Open();
  auto setWide = [&](bool AWide) {
    OnSettings = [AWide](TUserManager& AUsers) {
      AUsers.SetUserString("Breitbild", AWide ? "1" : "0");
      return true;
    };
    Form->Menu().Item(TCommand::cmSettings)->trigger();
  };
  for (const Case c : {Case{true, 1920, 1080, 1365}, Case{false, 1920, 1080, 1024},
                       Case{true, 1280, 1024, 1024}, Case{true, 2560, 1080, 1820},
                       Case{true, 0, 1080, 1024}, Case{true, 1920, 0, 1024}}) {
    setWide(c.Wide);
    ASSERT_EQ(Driver->Opt().Wide, c.Wide);
    EXPECT_EQ(Form->Session().RoomWidthFor(c.W, c.H), c.Room) << c.W << "x" << c.H;
  }
  // A run keeps the width it started with, also on its end screen, where
  // the option may change.
  setWide(true);
  Driver->StartRun(false);
  while (Driver->Screen() == TScreenKind::scGame)
    Driver->Key(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
  setWide(false);
  ASSERT_FALSE(Driver->Opt().Wide);
  EXPECT_EQ(Form->CurrentRoomW(), 1365);
  Driver->SetClient(1280, 1024);
  EXPECT_EQ(Form->CurrentRoomW(), 1365);
}

TEST_F(LoopTest, FramesAreDrawnAfterStepsOrEveryEightMilliseconds) {
  Open();
  Driver->StartRun(false);
  Idle(0);
  const auto frames = Driver->Frames();
  Idle(4);  // nothing due: sleeps instead of drawing
  EXPECT_EQ(Driver->Frames(), frames);
  Idle(4);  // 8 ms since the last frame
  EXPECT_EQ(Driver->Frames(), frames + 1);
  Idle(5);  // a step is due
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(Driver->Frames(), frames + 2);
}

TEST_F(LoopTest, PauseStopsTheEngineAndTheWeapon) {
  Open();
  Driver->StartRun(false);
  Media.Log.clear();
  Driver->TogglePause();
  EXPECT_EQ(Media.Count("pause an_engine"), 1);
  // Fast-forward is refused while paused.
  Driver->Key(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Driver->Game()->Figures().SkippedSec, 0);
  Driver->TogglePause();
  EXPECT_EQ(Media.Count("resume an_engine"), 1);
  Driver->Key(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Driver->Game()->Figures().SkippedSec, 60);
  EXPECT_EQ(Driver->Acc(), 0);
}


// A run that can be stored neither in the protocol nor in the pending file
// ("Protokolle" is a file here) is reported after it has ended: in a box
// while the window lives, on standard error when it is going away.
TEST_F(LoopTest, ARunThatCannotBeStoredIsReportedOnceItHasEnded) {
  enum class How { Finished, Aborted, Closed, Stored };
  const std::string warning =
      "Kometora|Der Durchgang konnte nicht gespeichert werden:\r\n" + ProtocolFile(GetDataFolder(), Player);
  for (const How how : {How::Finished, How::Aborted, How::Closed, How::Stored}) {
    Close();
    SetUp();
    if (how != How::Stored) std::ofstream(GetDataFolder() + "Protokolle") << "kein Ordner";
    Open();
    Infos.clear();
    Driver->StartRun(false);
    Idle(100);
    testing::internal::CaptureStderr();
    if (how == How::Finished) {
      for (int i = 0; i < 7; ++i) Driver->Key(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
      ASSERT_EQ(Driver->Screen(), TScreenKind::scEnd);
    } else if (how == How::Aborted) {
      Answer = [] { return true; };
      Driver->Key(Qt::Key_Escape);
    } else {
      Close();
    }
    EXPECT_TRUE(Infos.empty()) << "no box inside the key handler or the loop";
    QCoreApplication::processEvents();
    const std::string errors = testing::internal::GetCapturedStderr();
    const int expected = how == How::Finished || how == How::Aborted ? 1 : 0;
    ASSERT_EQ(Infos.size(), static_cast<std::size_t>(expected)) << static_cast<int>(how);
    if (expected) {
      EXPECT_EQ(Infos[0].toStdString(), warning);
    }
    const bool onStderr = errors.find(warning.substr(9)) != std::string::npos;
    EXPECT_EQ(onStderr, how == How::Closed) << errors;
  }
}

// A run that could not be stored is kept and stored with the next one, once
// the protocol can be written again: no line twice, none lost.
TEST_F(LoopTest, AnUnstoredRunIsStoredWithTheNext) {
  std::ofstream(GetDataFolder() + "Protokolle") << "kein Ordner";
  Open();
  Infos.clear();
  Answer = [] { return true; };
  Driver->StartRun(false);
  Idle(100);
  Driver->Key(Qt::Key_Escape);
  QCoreApplication::processEvents();
  ASSERT_EQ(Infos.size(), 1u);
  std::filesystem::remove(GetDataFolder() + "Protokolle");
  Driver->StartRun(true);
  Idle(100);
  Driver->Key(Qt::Key_Escape);
  const auto runs = ProtocolRuns(Player);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(CountContaining(runs, ";Neglect links;"), 1);
  EXPECT_EQ(CountContaining(runs, ";Neglect rechts;"), 1);
  Close();
  EXPECT_EQ(ProtocolRuns(Player).size(), 2u);
}

}  // namespace
}  // namespace kometora
