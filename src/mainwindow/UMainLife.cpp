// The main window's life: creation, the first show, closing and
// destruction, and the wiring of the paint box, the loop and the run.
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "assets/UAssets.h"
#include "players/UDataFolder.h"
#include "platform/UFileUtil.h"
#include "mainwindow/UGameBox.h"
#include "platform/UIdleHook.h"
#include "platform/UKeyState.h"
#include "mainwindow/UMain.h"
#include "mainwindow/UMainBoxes.h"
#include "mainwindow/UMainMenu.h"
#include "assets/UPictureCache.h"
#include "platform/USignalCloser.h"
#include "sound/USoundLoader.h"
#include "players/UUserManager.h"

namespace kometora {

TFormMain::TFormMain(TMainContext AContext)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      FContext(std::move(AContext)) {
  FormCreate();
}

TFormMain::~TFormMain() { FormDestroy(); }

void TFormMain::FormCreate() {
  RandomSeed(static_cast<std::uint64_t>(
      std::chrono::steady_clock::now().time_since_epoch().count()));
  TimeBeginPeriod(1);
  SetTitle({});
  FBoxes = new TMainBoxes(this, FContext.Confirm, FContext.Inform);
  qApp->installEventFilter(this);  // key preview
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::black);
  setPalette(pal);
  FClock.Start();
  FBox = new TGameBox(
      this,
      [this](QPainter& ACanvas, const QRectF& ADest) { BoxDraw(ACanvas, ADest); },
      [this](Qt::MouseButton AButton, Qt::KeyboardModifiers AModifiers, int AX,
             int AY) { BoxMouseDown(AButton, AModifiers, AX, AY); });
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FBox);
  FMenu = new TMainMenu(
      this, [this](TCommand ACommand) { Execute(ACommand); }, FContext.Popup);
  // Installed after the key preview above, so it sees every key first, also
  // the ones the preview consumes.
  FKeys = std::make_unique<TKeyState>();
  LoadAssets();
  FUsers = FContext.DataFolder.empty()
               ? std::make_unique<TUserManager>()
               : std::make_unique<TUserManager>(FContext.DataFolder);
  FLoop = std::make_unique<TMainLoop>(LoopHooks());
  FRun = std::make_unique<TRun>(RunHooks(), *FLoop, *FUsers, *FAssets);
  FAsk = TAskKind::askNone;
  FOpt = TPlayerOptions{.Sound = true, .Engine = true, .Wide = true,
                        .Minutes = 10, .Tempo = 0, .Drift = 0,
                        .Diagonal = false, .Emergency = false,
                        .Stereo = false, .Hunter = false};
  if (FContext.InstallSignals)
    FSignals = std::make_unique<TSignalCloser>([this](int) { CloseProgram(); });
}

// The loop's ties to this window: its clock, the run it steps and the frame.
TLoopHooks TFormMain::LoopHooks() {
  TLoopHooks h;
  if (FContext.Clock)
    h.Clock = FContext.Clock;
  else
    h.Clock = [this] { return FClock.ElapsedMs(); };
  h.IsLive = [this] { return FRun->IsLive(); };
  h.Step = [this] { return FRun->Step(); };
  h.OnFrame = [this] { Redraw(); };
  h.OnIdleSleep = [](int AMs) { SleepMs(AMs); };
  return h;
}

// The run's ties to this window: the foreground, the question, the frame,
// the pointer, the held keys and the sound player.
TRunHooks TFormMain::RunHooks() {
  TRunHooks h;
  h.IsActive = [this] {
    if (FContext.AppActive) return FContext.AppActive();
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
  };
  h.IsAsking = [this] { return FAsk != TAskKind::askNone; };
  h.OnFrame = [this] { Redraw(); };
  h.OnSampleInput = [this](TGame& AGame) { SampleInput(AGame); };
  h.OnPointer = [this](bool AShown) {
    if (AShown)
      unsetCursor();
    else
      setCursor(Qt::BlankCursor);
  };
  h.OnUnstoredRun = [this](const std::string& AFile) {
    FBoxes->ReportUnstoredRun(AFile, FAmEnde);
  };
  h.SoundPlayer = [this]() -> TSoundPlayer& { return Sound(); };
  return h;
}

void TFormMain::LoadAssets() {
  FAssets = std::make_unique<TAssets>();
  // The program's own pictures go through the user's cache of decoded
  // pictures; a folder handed in (tests) is decoded every time.
  if (FContext.AssetsFolder.empty())
    FAssets->LoadFolder(FindAssetsFolder(), DefaultPictureCacheFile());
  else
    FAssets->LoadFolder(FContext.AssetsFolder);
  if (FAssets->Missing().empty()) return;
  QString text = QStringLiteral("Einige Grafiken fehlen in\r\n") +
                 QString::fromStdString(FAssets->Folder()) +
                 QStringLiteral("\r\n\r\n");
  for (const auto& name : FAssets->Missing())
    text += QString::fromStdString(name) + QStringLiteral("\r\n");
  FBoxes->Inform(QStringLiteral("Kometora"), text, true);
}

void TFormMain::showEvent(QShowEvent* AEvent) {
  QWidget::showEvent(AEvent);
  // The welcome dialog runs its own loop: start it from the event loop, not
  // from inside the show.
  if (!FStarted) QTimer::singleShot(0, this, [this] { FormShow(); });
}

void TFormMain::FormShow() {
  if (FStarted || FAmEnde) return;
  FStarted = true;
  // Made aside while the welcome dialog is up: the dialog shows without
  // waiting for it, and choosing a player takes longer than the sounds.
  QTimer::singleShot(0, this, [this] { StartSound(); });
  setWindowState(Qt::WindowNoState);
  if (QScreen* screen = this->screen() ? this->screen()
                                       : QGuiApplication::primaryScreen())
    setGeometry(screen->geometry());
  SetTitle({});
  WarnIfDataFolderReadOnly();
  if (ChoosePlayer()) {
    FRun->ShowStartScreen();
    InstallCallbacks();
  } else {
    CloseProgram();
  }
}

// Told before the first player is chosen, not at the first refused write.
void TFormMain::WarnIfDataFolderReadOnly() {
  const std::string folder = DataFolder();
  if (DataFolderChangeable(folder)) return;
  FBoxes->Inform(QStringLiteral("Kometora"),
                 QStringLiteral("Der Datenordner ") +
                     QString::fromStdString(DisplayPath(folder)) +
                     QStringLiteral(" ist für dieses Benutzerkonto nicht beschreibbar.\r\n"
                                    "Spieler und Protokolle können so nicht gespeichert "
                                    "werden. ") +
                     QString::fromStdString(SharedFolderAdvice()),
                 true);
}

void TFormMain::InstallCallbacks() {
  FActivation = connect(qApp, &QGuiApplication::applicationStateChanged, this,
                        [this](Qt::ApplicationState AState) {
                          if (FAmEnde) return;
                          if (AState == Qt::ApplicationActive)
                            FRun->AppActivate();
                          else
                            FRun->AppDeactivate();
                        });
  FIdle = std::make_unique<TIdleHook>([this](bool& ADone) {
    ADone = true;
    if (!FAmEnde) FLoop->AppIdle(ADone);
  });
}

void TFormMain::RemoveCallbacks() {
  FIdle.reset();
  disconnect(FActivation);
}

void TFormMain::FormDestroy() {
  FAmEnde = true;
  RemoveCallbacks();
  unsetCursor();
  FRun.reset();  // a run still going on reaches the protocol
  FBoxes->FlushToStandardError();
  qApp->removeEventFilter(this);
  FLoop.reset();
  FSound.reset();
  FUsers.reset();
  FAssets.reset();
  FSignals.reset();
  TimeEndPeriod(1);
}

void TFormMain::closeEvent(QCloseEvent* AEvent) {
  // The session manager closing windows as the session ends: the program
  // ends, and the destruction records a run that is going on.
  if (FQuitting || qApp->isSavingSession()) {
    AEvent->accept();
    CloseProgram();
    return;
  }
  // Any other request from outside (a window manager's close, one arriving
  // inside a nested loop) asks first, as quitting always does; while a
  // question or a dialog is open it is dropped.
  AEvent->ignore();
  if (FAsk == TAskKind::askNone && !QApplication::activeModalWidget())
    Ask(TAskKind::askProgram);
}

}  // namespace kometora
