#include "protocol/UPrintJob.h"

#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>

#include <stdexcept>

namespace kometora {

namespace {

[[noreturn]] void PrintFailed() {
  throw std::runtime_error("Beim Drucken ist ein Fehler aufgetreten.");
}

}  // namespace

namespace {

// Draws on ADevice; AFailed tells whether the device has failed meanwhile,
// AAbort drops what was drawn. Every result Qt gives is checked.
void PaintJob(QPaintDevice& ADevice, const std::function<void(QPainter&)>& ADraw,
              const std::function<bool()>& AFailed, const std::function<void()>& AAbort) {
  QPainter painter;
  if (!painter.begin(&ADevice))
    throw std::runtime_error("Der Druckauftrag konnte nicht begonnen werden.");
  try {
    ADraw(painter);
    if (AFailed()) PrintFailed();
  } catch (...) {
    AAbort();
    painter.end();
    throw;
  }
  if (!painter.end() || AFailed()) PrintFailed();
}

// A PDF file (the print dialog's "print to file") is written by Qt's PDF
// writer into a file that replaces the target only when all of it was
// written: QPrinter would report a file it could not write as printed.
void PrintToPdfFile(QPrinter& APrinter, const QString& ADocName,
                    const std::function<void(QPainter&)>& ADraw) {
  QSaveFile file(APrinter.outputFileName());
  if (!file.open(QIODevice::WriteOnly))
    throw std::runtime_error("Der Druckauftrag konnte nicht begonnen werden.");
  {
    QPdfWriter writer(&file);
    writer.setPageLayout(APrinter.pageLayout());
    writer.setResolution(APrinter.resolution());
    writer.setTitle(ADocName);
    writer.setCreator(QStringLiteral("Kometora"));
    PaintJob(
        writer, ADraw, [&] { return file.error() != QFileDevice::NoError; },
        [&] { file.cancelWriting(); });
  }
  if (!file.commit()) PrintFailed();
}

bool PrintsToFile(const QPrinter& APrinter) {
  return APrinter.outputFormat() == QPrinter::PdfFormat && !APrinter.outputFileName().isEmpty();
}

}  // namespace

void PrintPage(QPrinter& APrinter, QPageLayout::Orientation AOrientation,
               const QString& ADocName, const std::function<void(QPainter&)>& ADraw) {
  APrinter.setPageOrientation(AOrientation);
  APrinter.setDocName(ADocName);
  if (PrintsToFile(APrinter)) return PrintToPdfFile(APrinter, ADocName, ADraw);
  PaintJob(
      APrinter, ADraw, [&] { return APrinter.printerState() == QPrinter::Error; },
      [&] {
        if (APrinter.printerState() == QPrinter::Active) APrinter.abort();
      });
}

void NewPage(QPainter& APainter) {
  auto* pages = dynamic_cast<QPagedPaintDevice*>(APainter.device());
  if (pages == nullptr || !pages->newPage()) PrintFailed();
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
