// A main window driven by the test: its clock, the foreground state, the
// answers to its questions and dialogs, and a media control that records the
// sound commands. The data folder is a temporary one, emptied per test.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "UAssets.h"
#include "UKeyState.h"
#include "UMain.h"
#include "UMediaControl.h"
#include "UProtocol.h"
#include "USound.h"
#include "UUserManager.h"

namespace kometora {

class TFormMainProbe {
 public:
  explicit TFormMainProbe(TFormMain& AForm) : F(AForm) {}
  void FormShow() { F.FormShow(); }
  bool Idle() {
    bool done = true;
    F.AppIdle(&F, done);
    return done;
  }
  void StartRun(bool AReverse) { F.StartRun(AReverse); }
  void TogglePause() { F.TogglePause(); }
  void Ask(TAskKind AKind) { F.Ask(AKind); }
  void AppActivate() { F.AppActivate(&F); }
  void AppDeactivate() { F.AppDeactivate(&F); }
  int Key(int AKey, Qt::KeyboardModifiers AShift = Qt::NoModifier) {
    F.FormKeyDown(AKey, AShift);
    return AKey;
  }
  void Click(Qt::MouseButton AButton, int AX, int AY) {
    F.BoxMouseDown(AButton, Qt::NoModifier, AX, AY);
  }
  void SetClient(int AW, int AH) { F.FBox->setGeometry(0, 0, AW, AH); }
  void SetFrame(float AScale, float AOX, float AOY, float AW, float AH) {
    F.FScale = AScale; F.FOX = AOX; F.FOY = AOY; F.FDestW = AW; F.FDestH = AH;
  }
  // Left, left text, right, right text, exit, menu.
  void SetHits(const std::array<TRectS, 6>& A) {
    F.FHitLeft = A[0]; F.FHitLeftText = A[1]; F.FHitRight = A[2];
    F.FHitRightText = A[3]; F.FHitExit = A[4]; F.FHitMenu = A[5];
  }
  TGame* Game() { return F.FGame.get(); }
  TScreenKind Screen() const { return F.FScreen; }
  bool Paused() const { return F.FPaused; }
  bool ProtocolPending() const { return F.FProtocolPending; }
  double Acc() const { return F.FAcc; }
  std::int64_t Frames() const { return F.FFrameCount; }
  TPlayerOptions& Opt() { return F.FOpt; }
  TUserManager& Users() { return *F.FUsers; }
  TSoundPlayer& Sound() { return F.Sound(); }
  TKeyState& Keys() { return *F.FKeys; }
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
  auto lines = ReadLines(ProtocolFile(APlayer));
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
    Probe.reset();
    Form.reset();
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
    c.Popup = [this](QMenu&) { ++MenuShown; };
    return c;
  }

  // A window past its first show, on the start screen of 1920 x 1080.
  void Open() {
    Probe.reset();
    Form.reset();
    Form = std::make_unique<TFormMain>(Context());
    Probe = std::make_unique<TFormMainProbe>(*Form);
    Probe->SetClient(1920, 1080);
    Probe->FormShow();
  }

  // Advances the clock by AMs and runs one call of the loop.
  bool Idle(double AMs) {
    Now += AMs;
    return Probe->Idle();
  }
  std::int64_t Steps() { return Probe->Game() ? Probe->Game()->Steps() : -1; }

  double Now = 1000;
  bool Active = true;
  std::optional<std::string> Chosen = std::string(Player);
  std::function<bool()> Answer;
  std::function<bool(TUserManager&)> OnSettings;
  std::vector<QString> Questions, Infos;
  int SettingsShown = 0, StatsShown = 0, ProtocolShown = 0, MenuShown = 0;
  TRecordingMedia Media;
  std::unique_ptr<TFormMain> Form;
  std::unique_ptr<TFormMainProbe> Probe;
};

}  // namespace kometora
