// Creation, first show and destruction of the main window, and the choice of
// the player.
#include "UMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <iostream>

#include "UAssets.h"
#include "UDataFolder.h"
#include "UIdleHook.h"
#include "UKeyState.h"
#include "UPictureCache.h"
#include "USignalCloser.h"
#include "USound.h"
#include "USoundLoader.h"
#include "UUserManager.h"
#include "UWelcome.h"

namespace kometora {

TGameBox::TGameBox(TFormMain& AOwner) : QWidget(&AOwner), FOwner(AOwner) {
  // Opaque: a repaint paints at once and nothing is erased first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
}

void TGameBox::paintEvent(QPaintEvent*) {
  QPainter canvas(this);
  FOwner.BoxDraw(canvas, QRectF(rect()));
}

void TGameBox::mousePressEvent(QMouseEvent* AEvent) {
  const QPoint p = AEvent->position().toPoint();
  FOwner.BoxMouseDown(AEvent->button(), AEvent->modifiers(), p.x(), p.y());
}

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
  setWindowTitle(QStringLiteral("Kometora"));
  FTitelBasis = windowTitle();
  qApp->installEventFilter(this);  // key preview
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::black);
  setPalette(pal);
  FClock.Start();
  FBox = new TGameBox(*this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FBox);
  FPaint.AntiAlias = true;
  CreateFonts();
  CreateMenu();
  // Installed after the key preview above, so it sees every key first, also
  // the ones the preview consumes.
  FKeys = std::make_unique<TKeyState>();
  LoadAssets();
  FUsers = FContext.DataFolder.empty()
               ? std::make_unique<TUserManager>()
               : std::make_unique<TUserManager>(FContext.DataFolder);
  FScreen = TScreenKind::scStart;
  FAsk = TAskKind::askNone;
  FOpt = TPlayerOptions{.Sound = true, .Engine = true, .Wide = true,
                        .Minutes = 10, .Tempo = 0, .Drift = 0,
                        .Diagonal = false, .Emergency = false,
                        .Stereo = false, .Hunter = false};
  if (FContext.InstallSignals)
    FSignals = std::make_unique<TSignalCloser>([this](int) { CloseProgram(); });
}

void TFormMain::StartSound() {
  if (FSound) return;
  const std::string folder = FContext.SoundFolder.empty()
                                 ? FindSoundFolder()
                                 : FContext.SoundFolder;
  FSound = std::make_unique<TSoundPlayerLoader>(folder, FContext.Media);
}

TSoundPlayer& TFormMain::Sound() {
  StartSound();
  return FSound->Player();
}

void TFormMain::CreateFonts() {
  auto make = [](const char* AFamily, float APoints, bool ABold) {
    QFont f(QString::fromLatin1(AFamily));
    // Kept in points: the drawing converts them at 96/72 to fractional
    // pixels, which a pixel-sized font could not hold.
    f.setPointSizeF(APoints);
    f.setWeight(ABold ? QFont::Bold : QFont::Normal);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
  };
  FFontHud = make("Arial", 12, false);
  FFontStart = make("Arial", 20, false);
  FFontEnd = make("Calibri", 37, true);
  FFontPause = make("Arial", 48, true);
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
  InformBox(QStringLiteral("Kometora"), text, true);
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
  UpdateTitle();
  WarnIfDataFolderReadOnly();
  if (ChoosePlayer()) {
    ShowStartScreen();
    InstallCallbacks();
  } else {
    CloseProgram();
  }
}

std::string TFormMain::DataFolder() const {
  return FContext.DataFolder.empty() ? GetDataFolder() : FContext.DataFolder;
}

// Told before the first player is chosen, not at the first refused write.
void TFormMain::WarnIfDataFolderReadOnly() {
  const std::string folder = DataFolder();
  if (FolderWritable(folder)) return;
  InformBox(QStringLiteral("Kometora"),
            QStringLiteral("Der Datenordner ") + QString::fromStdString(folder) +
                QStringLiteral(
                    " ist für dieses Benutzerkonto nicht beschreibbar.\r\n"
                    "Spieler und Protokolle können so nicht gespeichert "
                    "werden. Bitte lassen Sie das Benutzerkonto in die Gruppe "
                    "\"users\" aufnehmen."),
            true);
}

void TFormMain::InstallCallbacks() {
  FActivation = connect(qApp, &QGuiApplication::applicationStateChanged, this,
                        [this](Qt::ApplicationState AState) {
                          if (AState == Qt::ApplicationActive)
                            AppActivate(this);
                          else
                            AppDeactivate(this);
                        });
  FIdle = std::make_unique<TIdleHook>([this](bool& ADone) {
    AppIdle(this, ADone);
  });
}

void TFormMain::RemoveCallbacks() {
  FIdle.reset();
  disconnect(FActivation);
}

void TFormMain::FormDestroy() {
  FAmEnde = true;
  RemoveCallbacks();
  ShowPointer();
  if (FProtocolPending && FGame) ProtocolRun(false);
  if (!FUnstoredRun.isEmpty()) std::cerr << FUnstoredRun.toStdString() << std::endl;
  qApp->removeEventFilter(this);
  FGame.reset();
  FSound.reset();
  FUsers.reset();
  FAssets.reset();
  FSignals.reset();
  TimeEndPeriod(1);
}

void TFormMain::UpdateTitle() {
  MenuUser->setVisible(true);
  setWindowTitle(QStringLiteral("Kometora"));
  FTitelBasis = windowTitle();
}

bool TFormMain::ChoosePlayer() {
  std::optional<std::string> chosen;
  if (FContext.Welcome) {
    chosen = FContext.Welcome(*FUsers);
  } else {
    TFormWelcome dialog(this);
    dialog.SetUserManager(FUsers.get());
    if (dialog.exec() == QDialog::Accepted) chosen = dialog.SelectedUser();
  }
  if (!chosen || FAmEnde) return false;
  FUsers->SetCurrentUser(*chosen);
  try {
    FUsers->SetLastUser(*chosen);
  } catch (const EUserStoreError& E) {
    InformBox(QStringLiteral("Kometora"), QString::fromStdString(E.what()),
              true);
  }
  ApplyPlayerOptions();
  UpdateTitle();
  setWindowTitle(FTitelBasis + QStringLiteral("  -  ") +
                 QString::fromStdString(FUsers->CurrentUser()));
  return true;
}

void TFormMain::ApplyPlayerOptions() {
  FOpt = LoadPlayerOptions(*FUsers, FUsers->CurrentUser());
  Sound().SetEnabled(FOpt.Sound);
  Sound().SetEngineEnabled(FOpt.Engine);
  MenuSound->setChecked(FOpt.Sound);
  MenuEngine->setChecked(FOpt.Engine);
}

std::int32_t TFormMain::RoomWidthFor(float AWidth, float AHeight) const {
  if (!FOpt.Wide || AHeight <= 0 || AWidth <= 0) return BaseRoomWidth;
  // Halves to even.
  const double v = std::nearbyint(static_cast<double>(RoomHeight) * AWidth / AHeight);
  return v < BaseRoomWidth ? BaseRoomWidth : static_cast<std::int32_t>(v);
}

std::int32_t TFormMain::CurrentRoomW() const {
  if ((FScreen == TScreenKind::scGame || FScreen == TScreenKind::scEnd) &&
      FGame)
    return FGame->RoomW();
  return RoomWidthFor(static_cast<float>(FBox->width()),
                      static_cast<float>(FBox->height()));
}

void TFormMain::closeEvent(QCloseEvent* AEvent) {
  // The session manager closing windows as the session ends: the program
  // ends, and the destruction records a run that is going on.
  if (FClosing || qApp->isSavingSession()) {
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

void TFormMain::CloseProgram() {
  if (FClosing) return;
  FClosing = true;
  hide();
  // Leaves every loop, also a modal one that is open right now; main() then
  // destroys the window.
  QCoreApplication::exit(0);
}

void TFormMain::Redraw() {
  ++FFrameCount;
  FBox->repaint();
}

void TFormMain::ShowPointer() { unsetCursor(); }

void TFormMain::HidePointer() { setCursor(Qt::BlankCursor); }

bool TFormMain::AppIsActive() const {
  if (FContext.AppActive) return FContext.AppActive();
  return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void TFormMain::InformBox(const QString& ATitle, const QString& AText,
                          bool AWarning) {
  if (FContext.Inform) {
    FContext.Inform(ATitle, AText);
    return;
  }
  QMessageBox box(AWarning ? QMessageBox::Warning : QMessageBox::Information,
                  ATitle, AText, QMessageBox::Ok, isVisible() ? this : nullptr);
  box.exec();
}

}  // namespace kometora
