// Takes the pictures of the dialogs and of the printed history page that the
// README shows: dialog-welcome.png, dialog-settings.png, dialog-history.png
// and print-history.png (plus print-history.pdf) in the folder given as the
// only argument. Fails when a picture is missing or lacks the chart colours.
#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "players/UUserManager.h"
#include "temp_folder.h"
#include "history_fixture.h"
#include "settings/UFormSettings.h"
#include "protocol/UProtocol.h"
#include "protocol/UStats.h"
#include "records/UDataLayout.h"
#include "players/UWelcome.h"

namespace {

using namespace kometora;

// Scans every pixel and compares only the red, green and blue bytes, so a pixel's alpha never
// matters. It returns true at the first match and false for an image with no pixels.
bool HasColor(const QImage& AImage, QRgb AColor) {
  for (int y = 0; y < AImage.height(); ++y)
    for (int x = 0; x < AImage.width(); ++x)
      if ((AImage.pixel(x, y) & 0xFFFFFF) == (AColor & 0xFFFFFF)) return true;
  return false;
}

// Showing the widget and then processing events lets it lay out and paint before grab() copies it.
// Hiding it afterwards keeps it off the screen for the next picture. A failed save is reported on
// stderr and returned as false.
bool Save(QWidget& AWidget, const QString& AFile) {
  AWidget.show();
  QApplication::processEvents();
  const bool saved = AWidget.grab().save(AFile);
  AWidget.hide();
  if (!saved) std::fprintf(stderr, "cannot write %s\n", qPrintable(AFile));
  return saved;
}

// Builds a throwaway user folder with four players, Bert as last and current player and tempo 85,
// so the dialogs show filled lists. Every step folds into ok instead of returning early, so each
// picture is still attempted after an earlier one fails.
bool Pictures(const QString& AOut) {
  test::TTempFolder folder;
  TUserManager users(folder.Path());
  for (const char* name : {"Anna", "Bert", "Cleo", "Dora"}) users.SaveUser(name);
  users.SetLastUser("Bert");
  users.SetCurrentUser("Bert");
  users.SetUserString("Tempo", "85");

  TFormWelcome welcome;
  welcome.SetUserManager(&users);
  bool ok = Save(welcome, AOut + "/dialog-welcome.png");
  TFormSettings settings(nullptr, users);
  // The call sits left of && so short-circuiting never skips a picture when ok is already false.
  ok = Save(settings, AOut + "/dialog-settings.png") && ok;

  const std::string protocol = RecordFile(folder.Path(), "Bert");
  // The history dialog and the printed page both read Bert's record file, filled here with 30
  // fixture entries.
  WriteProtocolFixture(protocol, 30, ProtocolHeader);
  TFormStats stats;
  stats.LoadHistoryFile("Bert", protocol);
  ok = Save(stats, AOut + "/dialog-history.png") && ok;

  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(AOut + "/print-history.pdf");
  stats.PrintTo(printer);
  QProcess render;
  // pdftoppm renders the PDF at 60 dpi; -singlefile writes only the first page and adds no page
  // number, so the output is exactly print-history.png.
  render.start("pdftoppm", {"-r", "60", "-png", "-singlefile",
                            AOut + "/print-history.pdf", AOut + "/print-history"});
  // waitForFinished is false when pdftoppm cannot start or runs longer than 60 s, and a non-zero
  // exit also fails.
  ok = render.waitForFinished(60000) && render.exitCode() == 0 && ok;

  const QImage history(AOut + "/dialog-history.png");
  const QImage page(AOut + "/print-history.png");
  // A file that could not be read loads as a null image and fails just like a picture without both
  // bar colours.
  for (const QImage* image : {&history, &page})
    if (image->isNull() || !HasColor(*image, 0x3080C0) || !HasColor(*image, 0xD83030)) {
      std::fprintf(stderr, "a chart picture lacks its bars\n");
      ok = false;
    }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  // Defaults to the offscreen platform, so no display is needed, unless the caller already chose
  // one. It must be set before QApplication is constructed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The count is checked after QApplication, which removes the Qt options it recognises from argc
  // and argv.
  if (argc != 2) {
    std::fprintf(stderr, "usage: dialog_screenshots OUTPUT_FOLDER\n");
    return 2;
  }
  std::filesystem::create_directories(argv[1]);
  return Pictures(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
