#include "progressview/UProgressReport.h"

#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include "printing/UPrintJob.h"

namespace kometora {

namespace {

// Room to punch and file the pages, and for printers that cannot print to the edge.
constexpr double MarginMm = 15;

}  // namespace

QString ProgressJobTitle(const QString& APlayer) {
  return QStringLiteral("Kometora - Fortschritt von %1").arg(APlayer);
}

// A4 whatever the printer's default: a report for the patient's file.
void PrintProgressReport(QPrinter& APrinter, const TProgressPageData& AData,
                         const TSymbolImages& AImages) {
  APrinter.setPageSize(QPageSize(QPageSize::A4));
  APrinter.setPageMargins(QMarginsF(MarginMm, MarginMm, MarginMm, MarginMm),
                          QPageLayout::Millimeter);
  PrintPage(APrinter, QPageLayout::Portrait, ProgressJobTitle(AData.Player),
            [&](QPainter& APainter) {
              const QRectF page(0, 0, APrinter.width(), APrinter.height());
              const std::vector<TProgressLayout> pages = LayoutProgressReport(page);
              for (std::size_t k = 0; k < pages.size(); ++k) {
                if (k > 0) NewPage(APainter);
                DrawProgress(APainter, pages[k], AData, AImages);
              }
            });
}

}  // namespace kometora
