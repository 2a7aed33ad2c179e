/*
 * Prints the history page with the window caption as the job title. DrawHistoryPage receives the
 * printer's DPI and size, the runs, the summary label's text and the current local time.
 */
#include <QDateTime>
#include <QPainter>
#include <QPrinter>

#include "printing/UPainterCanvas.h"
#include "printing/UPrintJob.h"
#include "protocol/UStats.h"

namespace kometora {

void TFormStats::PrintTo(QPrinter& APrinter) const {
  PrintPage(APrinter, QPageLayout::Landscape, windowTitle(), [&](QPainter& APainter) {
    TPainterCanvas canvas(APainter);
    const QString now = QDateTime::currentDateTime().toString("dd.MM.yyyy, hh:mm");
    DrawHistoryPage(canvas, APrinter.logicalDpiY(), APrinter.width(), APrinter.height(),
                    FPlayer, FRuns, LabelInfo->Text().toStdString(), now.toStdString());
  });
}

}  // namespace kometora
