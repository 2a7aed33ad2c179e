#include <QDateTime>
#include <QPainter>
#include <QPrinter>
#include <stdexcept>

#include "UPainterCanvas.h"
#include "UStats.h"

namespace kometora {

namespace {

[[noreturn]] void PrintFailed() {
  throw std::runtime_error("Beim Drucken ist ein Fehler aufgetreten.");
}

}  // namespace

void TFormStats::PrintTo(QPrinter& APrinter) const {
  APrinter.setPageOrientation(QPageLayout::Landscape);
  APrinter.setDocName(windowTitle());
  QPainter painter;
  if (!painter.begin(&APrinter))
    throw std::runtime_error("Der Druckauftrag konnte nicht begonnen werden.");
  try {
    TPainterCanvas canvas(painter);
    const QString now = QDateTime::currentDateTime().toString("dd.MM.yyyy, hh:mm");
    DrawHistoryPage(canvas, APrinter.logicalDpiY(), APrinter.width(),
                    APrinter.height(), FPlayer, FRuns,
                    LabelInfo->Text().toStdString(), now.toStdString());
    if (APrinter.printerState() == QPrinter::Error) PrintFailed();
  } catch (...) {
    // Nothing half-drawn may reach the printer.
    if (APrinter.printerState() == QPrinter::Active) APrinter.abort();
    painter.end();
    throw;
  }
  if (!painter.end() || APrinter.printerState() == QPrinter::Error) PrintFailed();
}

}  // namespace kometora
