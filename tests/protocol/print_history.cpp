// Prints a player's history with 30 runs to a named system printer, as the
// history window's print button does after its dialog. Exit codes: 0 sent,
// 1 printing failed, 3 the printer is unknown to the printing system (QPrinter
// would silently write a PDF file instead).
#include <QApplication>
#include <QPrinter>
#include <QPrinterInfo>
#include <cstdio>
#include <exception>

#include "players/UUserManager.h"
#include "temp_folder.h"
#include "history_fixture.h"
#include "protocol/UProtocol.h"
#include "protocol/UStats.h"

int main(int argc, char** argv) {
  using namespace kometora;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: print_history PRINTER PLAYER\n");
    return 2;
  }
  const QString printerName = QString::fromLocal8Bit(argv[1]);
  if (QPrinterInfo::printerInfo(printerName).isNull()) {
    std::fprintf(stderr, "printer %s is unknown\n", argv[1]);
    return 3;
  }
  test::TTempFolder folder;
  const std::string protocol = folder.Path() + "history.csv";
  WriteProtocolFixture(protocol, 30, ProtocolHeader);
  TFormStats form;
  form.LoadHistoryFile(argv[2], protocol);
  QPrinter printer(QPrinter::HighResolution);
  printer.setPrinterName(printerName);
  try {
    form.PrintTo(printer);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
