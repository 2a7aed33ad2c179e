// The program: one main window over the whole monitor. Takes no command-line
// options; of the environment it reads only where the user's cache folder is
// (XDG_CACHE_HOME or HOME, for the cache of decoded pictures).
#include <QApplication>
#include <QDirIterator>
#include <QIcon>

#include "mainwindow/UMain.h"
#include "mainwindow/UProgramStart.h"
#include "platform/URunningMark.h"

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
  kometora::PrepareApplication(app);
  QApplication::setWindowIcon(ProgramIcon());
  auto form = kometora::ShowMainWindow();
  const int result = app.exec();
  form.reset();  // records a run that is still going on
  return result;
}
