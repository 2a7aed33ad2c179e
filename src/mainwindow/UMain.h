// The main window: one borderless window over the whole monitor that runs the
// game in fixed steps, draws every frame itself and offers the start screen,
// the end screen and a context menu outside a run.
#pragma once

#include <QFont>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "UGame.h"
#include "USettings.h"
#include "UStopwatch.h"

class QAction;
class QMenu;
class QPainter;

namespace kometora {

class IMediaControl;
class TAssets;
class TIdleHook;
class TKeyState;
class TSignalCloser;
class TSoundPlayer;
class TSoundPlayerLoader;
struct TTextShadow;
class TUserManager;

enum class TScreenKind { scStart, scGame, scEnd };
enum class TAskKind { askNone, askExercise, askProgram };

// A rectangle of room units; a point is inside when Left <= x < Right and
// Top <= y < Bottom. The default one is empty.
struct TRectS {
  float Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool Contains(float AX, float AY) const {
    return Left <= AX && AX < Right && Top <= AY && AY < Bottom;
  }
};

// What a paint holds between drawing calls: colour, style, anti-aliasing.
struct TPaint {
  std::uint32_t Color = 0xFF000000;  // ARGB
  bool Stroke = false;               // false: fill
  float StrokeWidth = 0;             // room units
  bool AntiAlias = true;
};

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
  // Pops up the context menu; empty: at the mouse pointer.
  std::function<void(QMenu&)> Popup;
  bool InstallSignals = false;  // the program closes on SIGTERM/INT
};

class TFormMain;

// The paint box: fills the client area and hands every paint to BoxDraw.
class TGameBox : public QWidget {
  Q_OBJECT
 public:
  explicit TGameBox(TFormMain& AOwner);

 protected:
  void paintEvent(QPaintEvent* AEvent) override;
  void mousePressEvent(QMouseEvent* AEvent) override;

 private:
  TFormMain& FOwner;
};

class TFormMain : public QWidget {
  Q_OBJECT

 public:
  explicit TFormMain(TMainContext AContext = {});
  ~TFormMain() override;

  // The room width for a client area of AWidth x AHeight pixels.
  std::int32_t RoomWidthFor(float AWidth, float AHeight) const;
  std::int32_t CurrentRoomW() const;

  // Draws one frame into ACanvas; ADest is the destination rectangle.
  void BoxDraw(QPainter& ACanvas, const QRectF& ADest);
  void BoxMouseDown(Qt::MouseButton AButton, Qt::KeyboardModifiers AShift,
                    int AX, int AY);
  // AKey is a Qt key code; set to 0 when the key is used up here.
  void FormKeyDown(int& AKey, Qt::KeyboardModifiers AShift);

  static float PtToPx(float APoints);  // 96/72 pixels per point
  std::int64_t FrameCount() const { return FFrameCount; }  // frames drawn

  // The context menu and its items.
  QMenu* PopupMenuMain = nullptr;
  QAction* MenuSettings = nullptr;
  QAction* MenuUser = nullptr;
  QAction* MenuStats = nullptr;
  QAction* MenuProtocol = nullptr;
  QAction* MenuSound = nullptr;
  QAction* MenuEngine = nullptr;
  QAction* MenuSep1 = nullptr;
  QAction* MenuAbout = nullptr;
  QAction* MenuSep2 = nullptr;
  QAction* MenuQuit = nullptr;

 public slots:
  void MenuSettingsClick();
  void MenuUserClick();
  void MenuStatsClick();
  void MenuProtocolClick();
  void MenuSoundClick();
  void MenuEngineClick();
  void MenuAboutClick();
  void MenuQuitClick();

 protected:
  void showEvent(QShowEvent* AEvent) override;
  void closeEvent(QCloseEvent* AEvent) override;
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

 private:
  friend class TGameBox;
  friend class TFormMainProbe;  // white-box access for the tests

  // creation, first show, player (UMain.cpp)
  void FormCreate();
  void FormShow();
  void FormDestroy();
  void UpdateTitle();
  bool ChoosePlayer();
  void ApplyPlayerOptions();
  void StartSound();
  void CreateFonts();
  void CreateMenu();
  void LoadAssets();
  std::string DataFolder() const;  // ends in "/"
  void WarnIfDataFolderReadOnly();
  void InstallCallbacks();
  void RemoveCallbacks();
  void CloseProgram();
  void Redraw();
  void ShowPointer();
  void HidePointer();
  bool AppIsActive() const;
  void InformBox(const QString& ATitle, const QString& AText, bool AWarning);

  // frame loop and run lifecycle (UMainLoop.cpp)
  double NowMs() const;
  void AppIdle(QObject* ASender, bool& ADone);
  bool RunIsLive() const;
  void TakeSteps();
  void AppActivate(QObject* ASender);
  void AppDeactivate(QObject* ASender);
  void StartRun(bool AReverse);
  void FinishRun();
  void AbortRun();
  void ProtocolRun(bool ACompleted);
  void ReportUnstoredRun(const std::string& AProtocolFile);
  void ShowUnstoredRun();
  void ShowStartScreen();
  void Ask(TAskKind AKind);
  bool AskBox(const QString& AText);
  void TogglePause();
  void SampleInput();
  void GameSound(TGameSound ASound);
  TSoundPlayer& Sound();  // started if not yet; waits until it is made
  void GameEngine(bool AOn);
  void FastForward();

  // keys and mouse (UMainInput.cpp)
  void StartScreenKey(int AKey);
  void GameScreenKey(int AKey, Qt::KeyboardModifiers AShift);
  void EndScreenKey(int AKey);
  void StartScreenClick(float ALX, float ALY);
  void PopupAtCursor();

  // drawing (the rendering files)
  void DrawSprite(QPainter& ACanvas, TSpriteId ASprite, int AFrame, float AX,
                  float AY, float ASX, float ASY);
  // AShadow's offset in room units.
  void DrawLabel(QPainter& ACanvas, const QString& AText, float AX, float AY,
                 const QFont& AFont, std::uint32_t AColor, float AMaxWidth,
                 const TTextShadow* AShadow = nullptr);
  void DrawGradient(QPainter& ACanvas, std::int32_t ARoomW,
                    std::uint32_t AColor);
  void DrawGameScreen(QPainter& ACanvas);
  void DrawScene(QPainter& ACanvas, std::span<const std::uint32_t> ATints);
  void DrawSceneObjects(QPainter& ACanvas);
  void DrawInstances(QPainter& ACanvas);
  void DrawRing(QPainter& ACanvas);
  void DrawPause(QPainter& ACanvas, bool AVeil);
  void DrawHud(QPainter& ACanvas);
  void DrawWeaponSign(QPainter& ACanvas);
  void DrawStartScreen(QPainter& ACanvas, std::int32_t ARoomW);
  void DrawEndScreen(QPainter& ACanvas);
  void DrawEndLine(QPainter& ACanvas, const QString& AText, float AA,
                   float AB);

  TMainContext FContext;

  TGameBox* FBox = nullptr;
  bool FAmEnde = false;
  bool FStarted = false;
  TScreenKind FScreen = TScreenKind::scStart;
  TAskKind FAsk = TAskKind::askNone;
  TStopwatch FClock;
  double FLastTick = 0;    // ms
  double FLastRender = 0;  // ms
  double FAcc = 0;         // ms of simulated time not yet stepped
  std::unique_ptr<TAssets> FAssets;
  std::unique_ptr<TGame> FGame;
  std::unique_ptr<TUserManager> FUsers;
  std::unique_ptr<TSoundPlayerLoader> FSound;
  TPlayerOptions FOpt;
  std::chrono::system_clock::time_point FGameStarted;
  bool FProtocolPending = false;
  QString FUnstoredRun;  // warning about a lost run, not shown yet
  bool FPaused = false;
  QFont FFontPause;
  QString FTitelBasis;
  float FScale = 0;            // room units to destination pixels
  float FOX = 0, FOY = 0;      // destination of the room's origin
  float FDestW = 0, FDestH = 0;
  TRectS FHitLeft, FHitRight, FHitLeftText, FHitRightText, FHitExit, FHitMenu;
  TPaint FPaint;
  QFont FFontHud;
  QFont FFontStart;
  QFont& FFontSmall = FFontHud;  // the same font object
  QFont FFontEnd;

  std::unique_ptr<TKeyState> FKeys;  // held keys, sampled before each step
  std::unique_ptr<TIdleHook> FIdle;
  std::unique_ptr<TSignalCloser> FSignals;
  QMetaObject::Connection FActivation;
  bool FClosing = false;  // CloseProgram has run
  std::int64_t FFrameCount = 0;  // frames asked for by Redraw

  // Prepared pictures and text fonts (UMainRender.h); made by the first
  // frame, shared_ptr so that this header needs no complete type.
  struct TRenderState;
  std::shared_ptr<TRenderState> FRender;
  TRenderState& Render();
  float FontPx(const QFont& AFont) const;  // a font's size in room units
  float TextWidth(const QString& AText, const QFont& AFont);
  void FillRoomRect(QPainter& ACanvas, const QRectF& ARect,
                    std::uint32_t AColor);
  bool PlaceRoom(const QRectF& ADest);
  bool SkyCoversRoom() const;
  QRect RoomPixels() const;
  void DrawBackground(QPainter& ACanvas, std::int32_t ARoomW);
  void DrawLogo(QPainter& ACanvas, float AOff);
  void DrawStartLines(QPainter& ACanvas, std::int32_t ARoomW, float AOff);
  void DrawStartButtons(QPainter& ACanvas, std::int32_t ARoomW);
  void DrawMenuButton(QPainter& ACanvas, std::int32_t ARoomW);
  void DrawFooter(QPainter& ACanvas, float AOff);
};

}  // namespace kometora
