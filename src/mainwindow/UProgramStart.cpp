/*
 * Names the Qt application, sets its version and German texts, and leaves quitting to the main
 * window. It then builds that window with signal handling on, spreads it over the primary screen
 * and shows it; the caller owns the returned window.
 */
#include "mainwindow/UProgramStart.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include "mainwindow/UMain.h"
#include "platform/UTranslations.h"
#include "mainwindow/UVersion.h"

namespace kometora {

void PrepareApplication(QApplication& AApp) {
  QApplication::setApplicationName(QStringLiteral("Kometora"));
  QApplication::setApplicationVersion(QString::fromLatin1(ProgramVersion));
  QApplication::setQuitOnLastWindowClosed(false);
  InstallGermanTranslations(AApp);
}

std::unique_ptr<TFormMain> ShowMainWindow() {
  TMainContext context;
  context.InstallSignals = true;
  // With no primary screen the window keeps the size the form gives it.
  auto form = std::make_unique<TFormMain>(std::move(context));
  // Without a window manager a full-screen request alone stays 640 x 480.
  if (QScreen* screen = QGuiApplication::primaryScreen())
    form->setGeometry(screen->geometry());
  form->show();
  return form;
}

}  // namespace kometora
