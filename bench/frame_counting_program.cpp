// The program as it is, but for one line on standard error when it ends:
// how many frames it drew. The pace measurement (bench_pace) plays a
// minute with it and reads that line; the program itself reports nothing.
#include <QApplication>

#include <cstdio>

#include "mainwindow/UMain.h"
#include "mainwindow/UProgramStart.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  kometora::PrepareApplication(app);
  auto form = kometora::ShowMainWindow();
  const int result = app.exec();
  const auto frames = static_cast<long long>(form->FrameCount());
  form.reset();  // records a run that is still going on
  std::fprintf(stderr, "frames %lld\n", frames);
  return result;
}
