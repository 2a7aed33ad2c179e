#include "protocol/UPrintJob.h"

#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <stdexcept>

namespace kometora {

namespace {

[[noreturn]] void PrintFailed() {
  throw std::runtime_error("Beim Drucken ist ein Fehler aufgetreten.");
}

}  // namespace

void PrintPage(QPrinter& APrinter, QPageLayout::Orientation AOrientation,
               const QString& ADocName, const std::function<void(QPainter&)>& ADraw) {
  APrinter.setPageOrientation(AOrientation);
  APrinter.setDocName(ADocName);
  QPainter painter;
  if (!painter.begin(&APrinter))
    throw std::runtime_error("Der Druckauftrag konnte nicht begonnen werden.");
  try {
    ADraw(painter);
    if (APrinter.printerState() == QPrinter::Error) PrintFailed();
  } catch (...) {
    if (APrinter.printerState() == QPrinter::Active) APrinter.abort();
    painter.end();
    throw;
  }
  if (!painter.end() || APrinter.printerState() == QPrinter::Error) PrintFailed();
}

void PrintWithDialog(QWidget* AOwner, QPageLayout::Orientation AOrientation,
                     const std::function<void(QPrinter&)>& APrint) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageOrientation(AOrientation);
  QPrintDialog dialog(&printer, AOwner);
  if (dialog.exec() != QDialog::Accepted) return;
  try {
    APrint(printer);
  } catch (const std::exception& e) {
    QMessageBox::critical(AOwner, "Kometora", QString::fromStdString(e.what()));
  }
}

}  // namespace kometora
