// The main loop and a run without a window: the loop on a clock the test
// turns, the window's part of a run seen through its hooks, and the protocol.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "assets/UAssets.h"
#include "platform/UMediaControl.h"
#include "protocol/UProtocol.h"
#include "mainwindow/UMainLoop.h"
#include "mainwindow/URun.h"
#include "sound/USound.h"
#include "players/UUserManager.h"
#include "temp_folder.h"

namespace kometora {
namespace {

class TSilentMedia : public IMediaControl {
 public:
  bool Send(const std::string&) override { return true; }
};

// The data folder of this test program, decided once per process.
const std::string& DataFolder() {
  static const test::TTempFolder Folder;
  static const std::string Data = GetDataFolder(Folder.Path() + "common/", Folder.Path());
  return Data;
}

std::vector<std::string> ProtocolRuns(const std::string& APlayer) {
  std::ifstream in(ProtocolFile(APlayer), std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  if (!lines.empty()) lines.erase(lines.begin());  // the header
  return lines;
}

class RunControllerTest : public ::testing::Test {
 protected:
  static constexpr const char* Player = "Carla";

  void SetUp() override {
    Run.reset();  // a run of a case before reaches its own protocol first
    namespace fs = std::filesystem;
    for (const auto& e : fs::directory_iterator(DataFolder())) fs::remove_all(e.path());
    Users = std::make_unique<TUserManager>(DataFolder());
    Users->SaveUser(Player);
    Users->SetCurrentUser(Player);
    Opt.Minutes = 1;
    TLoopHooks l;
    l.Clock = [this] { return Now; };
    l.IsLive = [this] { return Run->IsLive(); };
    l.Step = [this] { return Run->Step(); };
    l.OnFrame = [this] { ++Frames; };
    l.OnIdleSleep = [this](int AMs) { Slept += AMs; };
    Loop = std::make_unique<TMainLoop>(std::move(l));
    TRunHooks h;
    h.IsActive = [] { return true; };
    h.IsAsking = [this] { return Asking; };
    h.OnFrame = [this] { ++Frames; };
    h.OnSampleInput = [this](TGame& AGame) {
      ++Samples;
      AGame.KeyUp = true;
    };
    h.OnPointer = [this](bool AShown) { PointerShown = AShown; };
    h.OnUnstoredRun = [this](const std::string& AFile) { Unstored.push_back(AFile); };
    h.OnKeptRun = [this] { Unstored.push_back("kept"); };
    h.SoundPlayer = [this]() -> TSoundPlayer& { return Sound; };
    Run = std::make_unique<TRun>(std::move(h), *Loop, *Users, Assets);
  }

  bool Idle(double AMs) {
    Now += AMs;
    bool done = true;
    Loop->AppIdle(done);
    return done;
  }
  std::int64_t Steps() const { return Run->Game() ? Run->Game()->Steps() : -1; }

  // Idle calls of a quarter second until the run has ended.
  void PlayToTheEnd() {
    for (int i = 0; i < 2000 && Run->Screen() == TScreenKind::scGame; ++i) Idle(250);
    ASSERT_EQ(Run->Screen(), TScreenKind::scEnd);
  }

  double Now = 500;
  bool Asking = false;
  int Frames = 0, Slept = 0, Samples = 0;
  bool PointerShown = true;
  std::vector<std::string> Unstored;
  TSilentMedia Media;
  TSoundPlayer Sound{DataFolder(), Media};
  TAssets Assets;  // no pictures: the game runs without masks
  TPlayerOptions Opt;
  std::unique_ptr<TUserManager> Users;
  std::unique_ptr<TMainLoop> Loop;
  std::unique_ptr<TRun> Run;  // after the loop, which it tells
};

// Frames follow steps, or 8 ms without one; in between the loop sleeps a
// millisecond instead of drawing.
TEST_F(RunControllerTest, DrawsAfterEachBatchOfStepsOrEveryEightMsAndSleepsOtherwise) {
  Run->StartRun(false, 1024, Opt);
  EXPECT_EQ(Frames, 1) << "the start draws its first frame";
  EXPECT_FALSE(PointerShown);
  struct Case {
    double Ms;
    int Frames, Slept;
    std::int64_t Steps;
  };
  // After each call, counted from the start; the first call draws, as no
  // frame of the loop's own was drawn yet.
  for (const Case c : {Case{0, 2, 0, 0}, Case{4, 2, 1, 0}, Case{4, 3, 1, 0},
                       Case{2, 3, 2, 0}, Case{3, 4, 2, 1}, Case{250, 5, 2, 21},
                       Case{1000, 6, 2, 41}, Case{0, 6, 3, 41}}) {
    EXPECT_FALSE(Idle(c.Ms));
    EXPECT_EQ(Frames, c.Frames) << Now;
    EXPECT_EQ(Slept, c.Slept) << Now;
    EXPECT_EQ(Steps(), c.Steps) << Now;
  }
}

// The keys are sampled before every step of a run, and no more once the
// run has ended inside a batch: the end room steps on its own.
TEST_F(RunControllerTest, KeysAreSampledBeforeEachStepOfTheRunOnly) {
  Run->StartRun(true, 1365, Opt);
  for (int i = 0; i < 40; ++i) Idle(8);
  EXPECT_EQ(Samples, Steps());
  EXPECT_TRUE(Run->Game()->KeyUp);
  PlayToTheEnd();
  const int samples = Samples;
  EXPECT_LE(samples, Steps());
  auto positions = [&] {
    TConstInstArray order;
    Run->Game()->DrawOrder(order);
    std::vector<double> xs;
    for (const TInst* i : order) xs.push_back(i->X);
    return xs;
  };
  const auto before = positions();
  Idle(250);
  EXPECT_NE(positions(), before) << "the end room moves on";
  EXPECT_EQ(Samples, samples);
  EXPECT_TRUE(PointerShown);
}

// Nothing steps while a question is open or the run is paused, and that
// time is not made up afterwards.
TEST_F(RunControllerTest, AQuestionOrAPauseHoldsTheRunWithoutCatchingUp) {
  Run->StartRun(false, 1024, Opt);
  Idle(12.5);
  ASSERT_EQ(Steps(), 1);
  Asking = true;
  Run->QuestionOpened();
  EXPECT_TRUE(Idle(1000)) << "the loop may block";
  Asking = false;
  Run->QuestionAnswered(false);
  EXPECT_FALSE(PointerShown);
  Run->TogglePause();
  EXPECT_TRUE(Idle(1000));
  Run->TogglePause();
  Idle(12.5);
  EXPECT_EQ(Steps(), 2);
}

// Every run reaches the protocol exactly once: completed at its end, not
// completed when aborted or left; only a completed run counts as a game.
TEST_F(RunControllerTest, EveryRunIsProtocolledOnce) {
  enum class How { Finished, Aborted, Left };
  struct Case {
    How Ending;
    const char* Completed;
    const char* Games;
  };
  for (const Case c : {Case{How::Finished, ";vollständig;", "1"},
                       Case{How::Aborted, ";abgebrochen;", "0"},
                       Case{How::Left, ";abgebrochen;", "0"}}) {
    SetUp();
    const int how = static_cast<int>(c.Ending);
    Run->StartRun(false, 1024, Opt);
    Idle(100);
    EXPECT_TRUE(Run->ProtocolPending());
    if (c.Ending == How::Finished) {
      Run->FastForward();
      PlayToTheEnd();
      Run->ShowStartScreen();
    } else if (c.Ending == How::Aborted) {
      Run->AbortRun();
      EXPECT_EQ(Run->Screen(), TScreenKind::scStart);
      EXPECT_EQ(Run->Game(), nullptr);
    }
    EXPECT_EQ(Run->ProtocolPending(), c.Ending == How::Left) << how;
    Run.reset();  // as when the window goes away
    const auto runs = ProtocolRuns(Player);
    ASSERT_EQ(runs.size(), 1u) << how;
    EXPECT_NE(runs[0].find(c.Completed), std::string::npos) << runs[0];
    EXPECT_EQ(Users->GetUserString(Player, "Spiele", "0"), c.Games) << how;
    EXPECT_EQ(Users->GetUserString(Player, "Seite", ""), "links") << how;
    EXPECT_TRUE(Unstored.empty());
  }
}

// A run the protocol cannot take ("Protokolle" is a file here) is reported
// once, with the file it was meant for.
TEST_F(RunControllerTest, ARunThatCannotBeStoredIsReportedOnce) {
  std::ofstream(DataFolder() + "Protokolle") << "kein Ordner";
  Run->StartRun(false, 1024, Opt);
  Idle(100);
  Run->AbortRun();
  Run.reset();
  EXPECT_EQ(Unstored, std::vector<std::string>{ProtocolFile(Player)});
}

}  // namespace
}  // namespace kometora
