// The main window's life: creation, the first show and the player chosen
// there, closing and destruction, and the wiring of the paint box, the loop
// and the run.
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "assets/UAssets.h"
#include "assets/UPictureCache.h"
#include "mainwindow/UAppHooks.h"
#include "mainwindow/UGameBox.h"
#include "mainwindow/UKeyTable.h"
#include "mainwindow/UMain.h"
#include "mainwindow/UMainBoxes.h"
#include "mainwindow/UMainMenu.h"
#include "mainwindow/UPlayerSession.h"
#include "mainwindow/USideWindows.h"
#include "platform/UFileUtil.h"
#include "players/UDataFolder.h"
#include "players/UMachineSetting.h"
#include "records/UAnswerWithin.h"
#include "recordqueue/UQueueMove.h"
#include "players/UUserManager.h"

namespace kometora {
namespace {

// The caption is what the taskbar shows for the borderless window.
QString WindowTitle(const std::string& APlayer) {
  const QString title = QStringLiteral("Kometora");
  return APlayer.empty() ? title
                         : title + QStringLiteral("  -  ") +
                               QString::fromStdString(APlayer);
}

// The program's own pictures go through the user's cache of decoded
// pictures; a folder handed in (tests) is decoded every time.
std::unique_ptr<TAssets> LoadAssets(const std::string& AFolder,
                                    const TMainBoxes& ABoxes) {
  auto assets = std::make_unique<TAssets>();
  if (AFolder.empty())
    assets->LoadFolder(FindAssetsFolder(), DefaultPictureCacheFile());
  else
    assets->LoadFolder(AFolder);
  if (assets->Missing().empty()) return assets;
  QString text = QStringLiteral("Einige Grafiken fehlen in\r\n") +
                 QString::fromStdString(assets->Folder()) +
                 QStringLiteral("\r\n\r\n");
  for (const auto& name : assets->Missing())
    text += QString::fromStdString(name) + QStringLiteral("\r\n");
  ABoxes.Inform(QStringLiteral("Kometora"), text, true);
  return assets;
}

enum class TFolderState { fsChangeable, fsReadOnly, fsAway };

// A folder on a file server that a FUSE client still lists while the server
// is away reads as not writable: the advice for the machine's own folder
// (the group "users") would send the user the wrong way.
constexpr const char* ShareAdvice =
    "Bitte lassen Sie die Verbindung zum Server und die Rechte an der Freigabe prüfen.";

// Asked beside the window's thread: a file server that went away does not
// freeze the start, and one that does not answer in a moment counts as away.
// A slow look at the rights is no warning.
TFolderState DataFolderState(const std::string& AFolder) {
  if (!DataFolderReachable(AFolder)) return TFolderState::fsAway;
  const auto changeable = AnswerWithin<bool>(
      DataFolderWaitMs, [AFolder] { return DataFolderChangeable(AFolder); });
  return changeable.value_or(true) ? TFolderState::fsChangeable : TFolderState::fsReadOnly;
}

// Told before the first player is chosen, not at the first refused write.
// The folder the machine's setting names is never swapped for another one
// unseen: when it is away, runs wait on this PC. A folder of this PC alone
// that is missing is one that could not be made here.
void WarnIfDataFolderReadOnly(const std::string& AFolder,
                              const TMainBoxes& ABoxes) {
  const TFolderState state = DataFolderState(AFolder);
  if (state == TFolderState::fsChangeable) return;
  const bool machineFolder = AFolder == MachineDataFolder(MachineSettingFile());
  if (state == TFolderState::fsAway && machineFolder) {
    ABoxes.Inform(QStringLiteral("Kometora"),
                  QStringLiteral("Der Datenordner ") +
                      QString::fromStdString(DisplayPath(AFolder)) +
                      QStringLiteral(" ist nicht erreichbar.\r\nDurchgänge und Suchtests "
                                     "werden auf diesem PC aufbewahrt und übertragen, sobald "
                                     "er wieder erreichbar ist. Die Einstellungen der Spieler "
                                     "können so lange nicht geändert werden."),
                  true);
    return;
  }
  ABoxes.Inform(QStringLiteral("Kometora"),
                QStringLiteral("Der Datenordner ") +
                    QString::fromStdString(DisplayPath(AFolder)) +
                    QStringLiteral(" ist für dieses Benutzerkonto nicht beschreibbar.\r\n"
                                   "Spieler und Protokolle können so nicht gespeichert "
                                   "werden. ") +
                    QString::fromStdString(machineFolder ? ShareAdvice : SharedFolderAdvice()),
                true);
}

}  // namespace

TFormMain::TFormMain(TMainContext AContext)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
  RandomSeed(static_cast<std::uint64_t>(
      std::chrono::steady_clock::now().time_since_epoch().count()));
  setWindowTitle(WindowTitle({}));
  FBoxes = new TMainBoxes(this, AContext.Confirm, AContext.Inform);
  qApp->installEventFilter(this);  // key preview
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::black);
  setPalette(pal);
  FBox = new TGameBox(
      this,
      [this](QPainter& ACanvas, const QRectF& ADest) { BoxDraw(ACanvas, ADest); },
      [this](Qt::MouseButton AButton, Qt::KeyboardModifiers AModifiers, int AX,
             int AY) { BoxMouseDown(AButton, AModifiers, AX, AY); });
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FBox);
  FMenu = new TMainMenu(
      this, [this](TCommand ACommand) { Execute(ACommand); }, AContext.Popup);
  // Made after the key preview above, so its watch on the held keys sees
  // every key first, also the ones the preview consumes.
  FHooks = std::make_unique<TAppHooks>(
      AContext.InstallSignals ? std::function<void()>([this] { CloseProgram(); })
                              : std::function<void()>());
  FAssets = LoadAssets(AContext.AssetsFolder, *FBoxes);
  // The one place that decides which data folder the program uses; below
  // the window every store is handed it.
  if (AContext.DataFolder.empty()) AContext.DataFolder = GetDataFolder();
  FSession = std::make_unique<TPlayerSession>(AContext.DataFolder,
                                              AContext.SoundFolder, AContext.Media);
  FSession->SetOnOptions([this] {
    FMenu->ShowSwitches([this](TCommand ASwitch) { return FSession->SwitchOn(ASwitch); });
  });
  FLoop = std::make_unique<TMainLoop>(LoopHooks(AContext.Clock));
  FRun = std::make_unique<TRun>(RunHooks(AContext.AppActive), *FLoop,
                                FSession->Users(), FSession->DataFolder(), *FAssets);
  FSide = std::make_unique<TSideWindows>(this, std::move(AContext), *FSession,
                                         *FBoxes, *FAssets);
  StoreRunWhenSessionEnds();
}

// Log-off, shutdown or an update's restart: Windows ends the process soon
// after the session's messages are answered, before main() could record a
// run that is going on, so it is stored as aborted at once, as Esc stores
// it. Qt asks on Windows (WM_QUERYENDSESSION) and from a desktop's session
// manager on Linux, and announces the end (WM_ENDSESSION) as quitting.
void TFormMain::StoreRunWhenSessionEnds() {
  const auto store = [this] {
    if (FRun) FRun->AbortRun();
  };
  connect(qApp, &QGuiApplication::commitDataRequest, this, store);
  connect(qApp, &QCoreApplication::aboutToQuit, this, store);
}

TFormMain::~TFormMain() {
  FPhase = TPhase::phEnding;
  FHooks->Stop();
  unsetCursor();
  FRun.reset();  // a run still going on reaches the protocol
  FBoxes->FlushToStandardError();
  qApp->removeEventFilter(this);
  FSide.reset();
  FLoop.reset();
  FSession.reset();
  FAssets.reset();
  FHooks.reset();
}

// The loop's ties to this window: its clock, the run it steps and the frame.
TLoopHooks TFormMain::LoopHooks(std::function<double()> AClock) {
  TLoopHooks h;
  if (AClock)
    h.Clock = std::move(AClock);
  else
    h.Clock = [this] { return FHooks->ElapsedMs(); };
  h.IsLive = [this] { return FRun->IsLive(); };
  h.Step = [this] { return FRun->Step(); };
  h.OnFrame = [this] { FBox->Redraw(); };
  h.OnIdleSleep = [](int AMs) { SleepMs(AMs); };
  return h;
}

// The run's ties to this window: the foreground, the question, the frame,
// the pointer, the held keys and the sound player.
TRunHooks TFormMain::RunHooks(std::function<bool()> AAppActive) {
  TRunHooks h;
  if (AAppActive)
    h.IsActive = std::move(AAppActive);
  else
    h.IsActive = [] {
      return QGuiApplication::applicationState() == Qt::ApplicationActive;
    };
  h.IsAsking = [this] { return FBoxes->Asking(); };
  h.OnFrame = [this] { FBox->Redraw(); };
  h.OnSampleInput = [this](TGame& AGame) {
    auto held = [this](TCommand ACommand) { return FHooks->IsDown(KeyOf(ACommand)); };
    AGame.KeyUp = held(TCommand::cmSteerUp);
    AGame.KeyUp2 = held(TCommand::cmSteerUp2);
    AGame.KeyDown = held(TCommand::cmSteerDown);
    AGame.KeyDown2 = held(TCommand::cmSteerDown2);
  };
  h.OnPointer = [this](bool AShown) {
    if (AShown)
      unsetCursor();
    else
      setCursor(Qt::BlankCursor);
  };
  h.OnUnstoredRun = [this](const std::string& AFile) {
    FBoxes->ReportUnstoredRun(AFile, FPhase == TPhase::phEnding);
  };
  h.OnKeptRun = [this] { FBoxes->ReportKeptRun(FPhase == TPhase::phEnding); };
  h.SoundPlayer = [this]() -> TSoundPlayer& { return FSession->Sound(); };
  return h;
}

void TFormMain::showEvent(QShowEvent* AEvent) {
  QWidget::showEvent(AEvent);
  // The welcome dialog runs its own loop: start it from the event loop, not
  // from inside the show.
  if (FPhase == TPhase::phNew) QTimer::singleShot(0, this, [this] { FormShow(); });
}

void TFormMain::FormShow() {
  if (FPhase != TPhase::phNew) return;
  FPhase = TPhase::phStarted;
  // Made aside while the welcome dialog is up: the dialog shows without
  // waiting for it, and choosing a player takes longer than the sounds.
  QTimer::singleShot(0, this, [this] { FSession->StartSound(); });
  setWindowState(Qt::WindowNoState);
  if (QScreen* screen = this->screen() ? this->screen()
                                       : QGuiApplication::primaryScreen())
    setGeometry(screen->geometry());
  setWindowTitle(WindowTitle({}));
  WarnIfDataFolderReadOnly(FSession->DataFolder(), *FBoxes);
  // What waited on this PC at the last end moves now, beside the window.
  MoveQueuedWithin(TRecordQueue(AccountQueueFolder()), FSession->DataFolder(), 0);
  if (!ChoosePlayer()) {
    CloseProgram();
    return;
  }
  FRun->ShowStartScreen();
  FHooks->Start(
      [this](bool& ADone) {
        ADone = true;
        if (FPhase != TPhase::phEnding) FLoop->AppIdle(ADone);
      },
      [this](bool AActive) {
        if (FPhase == TPhase::phEnding) return;
        if (AActive)
          FRun->AppActivate();
        else
          FRun->AppDeactivate();
      });
}

bool TFormMain::ChoosePlayer() {
  const std::optional<std::string> chosen = FSide->ChoosePlayer();
  if (!chosen || FPhase == TPhase::phEnding) return false;
  TUserManager& users = FSession->Users();
  users.SetCurrentUser(*chosen);
  try {
    users.SetLastUser(*chosen);
  } catch (const EUserStoreError& E) {
    FBoxes->WarnOf(E);
  }
  FSession->LoadOptions();
  setWindowTitle(WindowTitle(users.CurrentUser()));
  return true;
}

void TFormMain::CloseProgram() {
  if (FPhase >= TPhase::phQuitting) return;
  FPhase = TPhase::phQuitting;
  hide();
  // Leaves every loop, also a modal one that is open right now; main() then
  // destroys the window.
  QCoreApplication::exit(0);
}

void TFormMain::closeEvent(QCloseEvent* AEvent) {
  // The session manager closing windows as the session ends: the program
  // ends, and the destruction records a run that is going on.
  if (FPhase >= TPhase::phQuitting || qApp->isSavingSession()) {
    AEvent->accept();
    CloseProgram();
    return;
  }
  // Any other request from outside (a window manager's close, one arriving
  // inside a nested loop) asks first, as quitting always does; while a
  // question or a dialog is open it is dropped.
  AEvent->ignore();
  if (!FBoxes->Asking() && !QApplication::activeModalWidget())
    Ask(TAskKind::askProgram);
}

}  // namespace kometora
