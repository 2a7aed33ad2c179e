#include "printing/UPrintJob.h"

#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/UFileUtil.h"

namespace kometora {

namespace {

[[noreturn]] void PrintFailed() {
  throw std::runtime_error("Beim Drucken ist ein Fehler aufgetreten.");
}

// A PDF ends with its end-of-file mark, followed at most by a line end.
bool IsWholePdf(const std::string& ABytes) {
  constexpr std::string_view EndMark = "%%EOF";
  const std::size_t last = ABytes.rfind(EndMark);
  return last != std::string::npos &&
         ABytes.find_first_not_of("\r\n", last + EndMark.size()) == std::string::npos;
}

// Draws on the printer; every result Qt gives is checked, and a job that
// fails on the way is aborted.
void PaintOnPrinter(QPrinter& APrinter, const std::function<void(QPainter&)>& ADraw) {
  const auto failed = [&] { return APrinter.printerState() == QPrinter::Error; };
  QPainter painter;
  if (!painter.begin(&APrinter))
    throw std::runtime_error("Der Druckauftrag konnte nicht begonnen werden.");
  try {
    ADraw(painter);
    if (failed()) PrintFailed();
  } catch (...) {
    if (APrinter.printerState() == QPrinter::Active) APrinter.abort();
    painter.end();
    throw;
  }
  if (!painter.end() || failed()) PrintFailed();
}

// A PDF file (the print dialog's "print to file") is written beside its
// target first: QPrinter reports a file it could not write whole (a full
// disk) as printed. Only a file that ends as every PDF ends replaces the
// target, which is otherwise left as it was.
void PrintToPdfFile(QPrinter& APrinter, const std::function<void(QPainter&)>& ADraw) {
  const QString target = APrinter.outputFileName();
  const std::string partial = (target + QStringLiteral(".teil")).toStdString();
  APrinter.setOutputFileName(QString::fromStdString(partial));
  try {
    PaintOnPrinter(APrinter, ADraw);
  } catch (...) {
    APrinter.setOutputFileName(target);
    RemoveFile(partial);
    throw;
  }
  APrinter.setOutputFileName(target);
  const std::optional<std::string> bytes = ReadWholeFile(partial);
  RemoveFile(partial);
  if (!bytes || !IsWholePdf(*bytes) || !ReplaceFileAtomically(target.toStdString(), *bytes))
    PrintFailed();
}

bool PrintsToFile(const QPrinter& APrinter) {
  return APrinter.outputFormat() == QPrinter::PdfFormat && !APrinter.outputFileName().isEmpty();
}

}  // namespace

void PrintPage(QPrinter& APrinter, QPageLayout::Orientation AOrientation,
               const QString& ADocName, const std::function<void(QPainter&)>& ADraw) {
  APrinter.setPageOrientation(AOrientation);
  APrinter.setDocName(ADocName);
  if (PrintsToFile(APrinter)) return PrintToPdfFile(APrinter, ADraw);
  PaintOnPrinter(APrinter, ADraw);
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
