// The program: one main window over the whole monitor. Takes no command-line
// options; of the environment it reads only where the user's cache folder is
// (XDG_CACHE_HOME or HOME, for the cache of decoded pictures).
#include <QApplication>
#include <QDirIterator>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <cstdio>

#include "UMain.h"
#include "URunningMark.h"
#include "UTranslations.h"
#include "UVersion.h"

namespace {

// Every size of the icon that the program carries as a resource.
QIcon ProgramIcon() {
  QIcon icon;
  QDirIterator files(QStringLiteral(":/icons"), QDir::Files,
                     QDirIterator::Subdirectories);
  while (files.hasNext()) icon.addFile(files.next());
  return icon;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Held until the program has ended, its last run recorded included.
  const kometora::TRunningMark running;
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kometora"));
  QApplication::setApplicationVersion(QString::fromLatin1(kometora::ProgramVersion));
  QApplication::setWindowIcon(ProgramIcon());
  // Closing a message box must not end the program; the main window does.
  QApplication::setQuitOnLastWindowClosed(false);
  kometora::InstallGermanTranslations(app);

  kometora::TMainContext context;
  context.InstallSignals = true;
  auto* form = new kometora::TFormMain(std::move(context));
  // Without a window manager a full-screen request alone stays 640 x 480.
  if (QScreen* screen = QGuiApplication::primaryScreen())
    form->setGeometry(screen->geometry());
  form->show();
  const int result = app.exec();
#ifdef KOMETORA_FRAME_REPORT
  std::fprintf(stderr, "frames %lld\n",
               static_cast<long long>(form->FrameCount()));
#endif
  delete form;  // records a run that is still going on
  return result;
}
