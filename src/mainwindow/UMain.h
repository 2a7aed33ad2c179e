// The main window: one borderless window over the whole monitor. It turns
// events, keys and menu items into commands and carries them out; the main
// loop turns time into steps, the run lives its life, the screen painter
// draws every frame, and the player, the side windows, the menu, the
// message boxes and the ties to the system are classes of their own.
#pragma once

#include <QWidget>

#include <cstdint>
#include <memory>

#include "mainwindow/UCommand.h"
#include "mainwindow/UMainContext.h"
#include "mainwindow/UMainLoop.h"
#include "mainwindow/URun.h"
#include "mainwindow/UScreenPainter.h"

class QPainter;

namespace kometora {

class TAppHooks;
class TAssets;
class TGameBox;
class TMainBoxes;
class TMainMenu;
class TPlayerSession;
class TSideWindows;

enum class TAskKind { askExercise, askProgram };

class TFormMain : public QWidget {
  Q_OBJECT

 public:
  explicit TFormMain(TMainContext AContext = {});
  ~TFormMain() override;

  // The first show: chooses the player, then shows the start screen and
  // starts the loop. The show event runs it from the event loop.
  void FormShow();

  // The room in use: a run keeps the room it started with; outside one the
  // room fits the paint box.
  std::int32_t CurrentRoomW() const;

  // Draws one frame into ACanvas; ADest is the destination rectangle.
  void BoxDraw(QPainter& ACanvas, const QRectF& ADest);
  void BoxMouseDown(Qt::MouseButton AButton, Qt::KeyboardModifiers AModifiers,
                    int AX, int AY);
  // AKey is a Qt key code; set to 0 when the key is used up here.
  void FormKeyDown(int& AKey, Qt::KeyboardModifiers AModifiers);

  // The loop, the run, the menu and the player of this window; the idle and
  // foreground callbacks and the tests reach them here.
  TMainLoop& Loop() { return *FLoop; }
  TRun& Run() { return *FRun; }
  TMainMenu& Menu() { return *FMenu; }
  TPlayerSession& Session() { return *FSession; }
  std::int64_t FrameCount() const;  // frames asked for

 protected:
  void showEvent(QShowEvent* AEvent) override;
  void closeEvent(QCloseEvent* AEvent) override;
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

 private:
  // Where the window is in its life; each phase follows the one before.
  enum class TPhase { phNew, phStarted, phQuitting, phEnding };

  TLoopHooks LoopHooks(std::function<double()> AClock);
  TRunHooks RunHooks(std::function<bool()> AAppActive);
  void StoreRunWhenSessionEnds();
  void Execute(TCommand ACommand);
  void Ask(TAskKind AKind);
  bool ChoosePlayer();
  void CloseProgram();

  TPhase FPhase = TPhase::phNew;
  TGameBox* FBox = nullptr;      // owned as a child
  TMainMenu* FMenu = nullptr;    // owned as a child
  TMainBoxes* FBoxes = nullptr;  // owned as a child
  std::unique_ptr<TAppHooks> FHooks;
  std::unique_ptr<TAssets> FAssets;
  std::unique_ptr<TPlayerSession> FSession;
  std::unique_ptr<TSideWindows> FSide;
  std::unique_ptr<TMainLoop> FLoop;
  std::unique_ptr<TRun> FRun;  // owns the run's game; after the loop
  TScreenPainter FPainter;
  TFrameResult FLastFrame;  // where the last frame put the room and the buttons
};

}  // namespace kometora
