// A main window driven by the test: its clock, the foreground state, the
// answers to its questions and dialogs, and a media control that records the
// sound commands. The data folder is a temporary one, emptied per test.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "assets/UAssets.h"
#include "mainwindow/UGameBox.h"
#include "mainwindow/UMain.h"
#include "mainwindow/UMainMenu.h"
#include "mainwindow/UPlayerSession.h"
#include "platform/UMediaControl.h"
#include "protocol/UProtocol.h"
#include "sound/USound.h"
#include "players/UUserManager.h"

namespace kometora {

// Drives a main window through its public seams: the first show, the run
// controller's loop and callbacks, keys, clicks and frames drawn into an
// image, as the program and the platform would.
class TFormDriver {
 public:
  explicit TFormDriver(TFormMain& AForm) : F(AForm) {}
  void FormShow() { F.FormShow(); }
  bool Idle() {
    bool done = true;
    F.Loop().AppIdle(done);
    return done;
  }
  // As the start screen's keys and buttons do, from any screen.
  void StartRun(bool AReverse) {
    F.Run().StartRun(AReverse,
                     F.Session().RoomWidthFor(static_cast<float>(Box().width()),
                                    static_cast<float>(Box().height())),
                     F.Session().Options());
  }
  void TogglePause() { F.Run().TogglePause(); }
  void AppActivate() { F.Run().AppActivate(); }
  void AppDeactivate() { F.Run().AppDeactivate(); }
  int Key(int AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier) {
    F.FormKeyDown(AKey, AModifiers);
    return AKey;
  }
  void Click(Qt::MouseButton AButton, int AX, int AY) {
    F.BoxMouseDown(AButton, Qt::NoModifier, AX, AY);
  }
  QWidget& Box() { return *F.findChild<TGameBox*>(); }
  void SetClient(int AW, int AH) { Box().setGeometry(0, 0, AW, AH); }
  // A frame drawn into an image of AW x AH pixels, as the paint box would
  // draw into its backing store; it places the room and the click areas.
  void DrawFrame(int AW, int AH) {
    QImage img(AW, AH, QImage::Format_RGB32);
    QPainter p(&img);
    F.BoxDraw(p, QRectF(0, 0, AW, AH));
  }
  const TGame* Game() const { return F.Run().Game(); }
  TScreenKind Screen() const { return F.Run().Screen(); }
  bool Paused() const { return F.Run().Paused(); }
  bool ProtocolPending() const { return F.Run().ProtocolPending(); }
  double Acc() const { return F.Loop().Acc(); }
  std::int64_t Frames() const { return F.FrameCount(); }
  const TPlayerOptions& Opt() const { return F.Session().Options(); }
  TSoundPlayer& Sound() { return F.Session().Sound(); }
  bool PointerHidden() const { return F.cursor().shape() == Qt::BlankCursor; }

  TFormMain& F;
};

// Records every command and answers success, so that every sound counts as
// ready and the engine commands can be read back.
class TRecordingMedia : public IMediaControl {
 public:
  bool Send(const std::string& ACommand) override {
    Log.push_back(ACommand);
    return true;
  }
  int Count(const std::string& ACommand) const {
    int n = 0;
    for (const auto& c : Log) n += c == ACommand;
    return n;
  }
  // The last volume set for one side of a device, -1 when none.
  int Volume(const std::string& AAlias, const std::string& ASide) const {
    const std::string prefix =
        "setaudio " + AAlias + " " + ASide + " volume to ";
    int v = -1;
    for (const auto& c : Log)
      if (c.rfind(prefix, 0) == 0) v = std::stoi(c.substr(prefix.size()));
    return v;
  }
  std::vector<std::string> Log;
};

inline std::vector<std::string> ReadLines(const std::string& APath) {
  std::ifstream in(APath, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The runs of a player's protocol, without the header.
inline std::vector<std::string> ProtocolRuns(const std::string& APlayer) {
  auto lines = ReadLines(ProtocolFile(GetDataFolder(), APlayer));
  if (!lines.empty()) lines.erase(lines.begin());
  return lines;
}

inline int CountContaining(const std::vector<std::string>& ALines,
                           const std::string& AText) {
  int n = 0;
  for (const auto& l : ALines) n += l.find(AText) != std::string::npos;
  return n;
}

class MainWindowTest : public ::testing::Test {
 protected:
  static constexpr const char* Player = "Anna";
  static constexpr double Step = 12.5;

  void SetUp() override {
    namespace fs = std::filesystem;
    const fs::path data = GetDataFolder();
    for (const auto& e : fs::directory_iterator(data)) fs::remove_all(e.path());
    TUserManager users(data.string());
    users.SaveUser(Player);
    users.SetCurrentUser(Player);
    users.SetUserString("Minuten", "5");
  }

  void TearDown() override { Close(); }

  void Close() {
    Driver.reset();
    Form.reset();
  }

  // The player store the window reads, with the test's player current.
  TUserManager& Users() {
    if (!FUsers) {
      FUsers = std::make_unique<TUserManager>(GetDataFolder());
      FUsers->SetCurrentUser(Player);
    }
    return *FUsers;
  }

  TMainContext Context() {
    TMainContext c;
    c.AssetsFolder = std::string(KOMETORA_TEST_ASSETS) + "/";
    c.SoundFolder = std::string(KOMETORA_TEST_ASSETS) + "/sound/";
    c.Media = &Media;
    c.Clock = [this] { return Now; };
    c.AppActive = [this] { return Active; };
    c.Welcome = [this](TUserManager&) { return Chosen; };
    c.Confirm = [this](const QString& AText) {
      Questions.push_back(AText);
      return Answer ? Answer() : false;
    };
    c.Inform = [this](const QString& ATitle, const QString& AText) {
      Infos.push_back(ATitle + QStringLiteral("|") + AText);
    };
    c.Settings = [this](TUserManager& AUsers) {
      ++SettingsShown;
      return OnSettings ? OnSettings(AUsers) : false;
    };
    c.Stats = [this](const std::string&) { ++StatsShown; };
    c.Protocol = [this](const std::string&) { ++ProtocolShown; };
    c.SearchTest = [this](TCommand ACommand, const std::string& APlayer) {
      SearchTests.emplace_back(ACommand, APlayer);
    };
    c.Progress = [this](TCommand ACommand, const std::string& APlayer) {
      CourseWindows.emplace_back(ACommand, APlayer);
    };
    c.Popup = [this](QMenu&) { ++MenuShown; };
    return c;
  }

  // A window past its first show, on the start screen of 1920 x 1080.
  void Open() {
    Driver.reset();
    Form.reset();
    Form = std::make_unique<TFormMain>(Context());
    Driver = std::make_unique<TFormDriver>(*Form);
    Driver->SetClient(1920, 1080);
    Driver->FormShow();
  }

  // Advances the clock by AMs and runs one call of the loop.
  bool Idle(double AMs) {
    Now += AMs;
    return Driver->Idle();
  }
  std::int64_t Steps() { return Driver->Game() ? Driver->Game()->Steps() : -1; }

  double Now = 1000;
  bool Active = true;
  std::optional<std::string> Chosen = std::string(Player);
  std::function<bool()> Answer;
  std::function<bool(TUserManager&)> OnSettings;
  std::vector<QString> Questions, Infos;
  int SettingsShown = 0, StatsShown = 0, ProtocolShown = 0, MenuShown = 0;
  std::vector<std::pair<TCommand, std::string>> SearchTests;  // opened, for whom
  std::vector<std::pair<TCommand, std::string>> CourseWindows;
  TRecordingMedia Media;
  std::unique_ptr<TFormMain> Form;
  std::unique_ptr<TFormDriver> Driver;

 private:
  std::unique_ptr<TUserManager> FUsers;
};

}  // namespace kometora
