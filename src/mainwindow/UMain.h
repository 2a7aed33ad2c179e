// The main window: one borderless window over the whole monitor. It keeps
// the events, the commands of keys and menu, the dialogs and the glue
// between them; the main loop turns time into steps, the run lives its life,
// the screen painter draws every frame, the menu and the message boxes are
// classes of their own, and the window hands each what it needs.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "mainwindow/UCommand.h"
#include "mainwindow/UMainLoop.h"
#include "mainwindow/URun.h"
#include "mainwindow/UScreenPainter.h"
#include "settings/USettings.h"
#include "platform/UStopwatch.h"

class QMenu;
class QPainter;

namespace kometora {

class IMediaControl;
class TAssets;
class TGameBox;
class TIdleHook;
class TKeyState;
class TMainBoxes;
class TMainMenu;
class TSignalCloser;
class TSoundPlayer;
class TSoundPlayerLoader;
class TUserManager;
struct TScreenView;

enum class TAskKind { askNone, askExercise, askProgram };

// Everything the window takes from its surroundings. The program leaves every
// field empty; tests fill them so that no monitor, dialog, data folder, sound
// device or real clock is needed.
struct TMainContext {
  std::string AssetsFolder;  // empty: FindAssetsFolder()
  std::string DataFolder;    // empty: GetDataFolder(); else ends in "/"
  std::string SoundFolder;   // empty: FindSoundFolder()
  IMediaControl* Media = nullptr;   // null: the program's media control
  std::function<double()> Clock;    // ms, monotonic; empty: the stopwatch
  std::function<bool()> AppActive;  // empty: the application's own state
  // The welcome dialog: the chosen player, or nothing when cancelled.
  std::function<std::optional<std::string>(TUserManager&)> Welcome;
  // A Yes/No question with No as the default: true on Yes.
  std::function<bool(const QString& AText)> Confirm;
  // The start-up warnings (missing pictures, a data folder that cannot be
  // written) and the about box.
  std::function<void(const QString& ATitle, const QString& AText)> Inform;
  std::function<bool(TUserManager&)> Settings;                 // true on OK
  std::function<void(const std::string& APlayer)> Stats;       // history
  std::function<void(const std::string& APlayer)> Protocol;    // open file
  // The search test's windows (cmSearchTest and its two siblings).
  std::function<void(TCommand ACommand, const std::string& APlayer)> SearchTest;
  // "Fortschritt" and "Übersicht" (cmProgress, cmOverview).
  std::function<void(TCommand ACommand, const std::string& APlayer)> Progress;
  // Pops up the context menu; empty: at the mouse pointer.
  std::function<void(QMenu&)> Popup;
  bool InstallSignals = false;  // the program closes on SIGTERM/INT
};

class TFormMain : public QWidget {
  Q_OBJECT

 public:
  explicit TFormMain(TMainContext AContext = {});
  ~TFormMain() override;

  // The first show: chooses the player, then shows the start screen and
  // starts the loop. The show event runs it from the event loop.
  void FormShow();

  // The room width for a client area of AWidth x AHeight pixels.
  std::int32_t RoomWidthFor(float AWidth, float AHeight) const;
  // The room in use: a run keeps the room it started with; outside one the
  // room fits the paint box.
  std::int32_t CurrentRoomW() const;

  // Draws one frame into ACanvas; ADest is the destination rectangle.
  void BoxDraw(QPainter& ACanvas, const QRectF& ADest);
  void BoxMouseDown(Qt::MouseButton AButton, Qt::KeyboardModifiers AModifiers,
                    int AX, int AY);
  // AKey is a Qt key code; set to 0 when the key is used up here.
  void FormKeyDown(int& AKey, Qt::KeyboardModifiers AModifiers);

  // The loop and the run of this window; the idle and foreground callbacks
  // call them.
  TMainLoop& Loop() { return *FLoop; }
  TRun& Run() { return *FRun; }
  TMainMenu& Menu() { return *FMenu; }
  const TPlayerOptions& Options() const { return FOpt; }
  const std::string& PlayerName() const;  // empty before a player is chosen
  TSoundPlayer& Sound();  // started if not yet; waits until it is made
  std::int64_t FrameCount() const { return FFrameCount; }  // frames drawn

 protected:
  void showEvent(QShowEvent* AEvent) override;
  void closeEvent(QCloseEvent* AEvent) override;
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

 private:
  // creation, first show, destruction and the wiring (UMainLife.cpp)
  void FormCreate();
  void FormDestroy();
  void LoadAssets();
  void WarnIfDataFolderReadOnly();
  TLoopHooks LoopHooks();
  TRunHooks RunHooks();
  void InstallCallbacks();
  void RemoveCallbacks();

  // keys and mouse (UMainInput.cpp)
  void StartScreenClick(float ALX, float ALY);
  void SampleInput(TGame& AGame);

  // what keys and menu items do (UMainCommands.cpp)
  void Execute(TCommand ACommand);
  void OpenSettings();
  void OpenStats();
  void OpenSearchTest(TCommand ACommand);
  void OpenProgress(TCommand ACommand);
  void ShowAbout();
  void SwitchSound(TCommand ASwitch);

  // what every part of the window uses (UMain.cpp)
  TScreenView ScreenView() const;
  void StartRunFor(bool AReverse);
  void Ask(TAskKind AKind);
  void SetTitle(const std::string& APlayer);
  bool ChoosePlayer();
  void ApplyPlayerOptions();
  void StartSound();
  std::string DataFolder() const;  // ends in "/"
  void CloseProgram();
  void Redraw();

  TMainContext FContext;

  TGameBox* FBox = nullptr;
  TMainMenu* FMenu = nullptr;    // owned as a child
  TMainBoxes* FBoxes = nullptr;  // owned as a child
  bool FAmEnde = false;    // the window is being destroyed
  bool FQuitting = false;  // CloseProgram has run: the program is on its way out
  bool FStarted = false;
  TAskKind FAsk = TAskKind::askNone;
  TStopwatch FClock;
  std::unique_ptr<TAssets> FAssets;
  std::unique_ptr<TUserManager> FUsers;
  std::unique_ptr<TSoundPlayerLoader> FSound;
  std::unique_ptr<TMainLoop> FLoop;
  std::unique_ptr<TRun> FRun;  // owns the run's game; after the loop
  TPlayerOptions FOpt;
  TScreenPainter FPainter;
  TRoomPlace FPlace;     // where the last frame put the room
  TStartHits FHits;      // as the start screen was last drawn

  std::unique_ptr<TKeyState> FKeys;  // held keys, sampled before each step
  std::unique_ptr<TIdleHook> FIdle;
  std::unique_ptr<TSignalCloser> FSignals;
  QMetaObject::Connection FActivation;
  std::int64_t FFrameCount = 0;  // frames asked for by Redraw
};

}  // namespace kometora
