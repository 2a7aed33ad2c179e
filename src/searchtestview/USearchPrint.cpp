#include "searchtestview/USearchPrint.h"

#include <QDateTime>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <vector>

#include "printing/UPrintJob.h"
#include "searchtestview/USheetPainter.h"
#include "platform/UUiFont.h"

namespace kometora {

namespace {

// The header of the empty sheet, in parts of the page's height.
constexpr double HeaderFont = 0.022;
constexpr double HeaderHeight = 0.05;

// The sheet is A4 by its nature: a paper test on other paper would be
// another sheet, so the size is set whatever the printer's default.
void SetA4(QPrinter& APrinter) { APrinter.setPageSize(QPageSize(QPageSize::A4)); }

QRectF PageArea(const QPrinter& APrinter) {
  return QRectF(0, 0, APrinter.width(), APrinter.height());
}

}  // namespace

QString SearchJobTitle(const QString& APlayer) {
  return QStringLiteral("Kometora - Suchtest von %1").arg(APlayer);
}

QString EmptySheetHeader(const TSheetCode& ACode, const QString& APlayer) {
  return QStringLiteral("Suchtest für %1  ·  Bogen %2  ·  Bitte alle Kometen durchstreichen.")
      .arg(APlayer, QString::fromStdString(FormatSheetCode(ACode)));
}

void PrintResult(QPrinter& APrinter, const TResultPageData& AData, const TSymbolImages& AImages) {
  SetA4(APrinter);
  PrintPage(APrinter, QPageLayout::Landscape, SearchJobTitle(AData.Player),
            [&](QPainter& APainter) {
              TResultPageData page = AData;  // a sheet in the file says when it was printed
              page.Printed =
                  QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy, hh:mm"));
              const TResultLayout layout = LayoutResultPage(PageArea(APrinter), page);
              DrawResultPage(APainter, layout, AImages, page, TSheetMedium::smPaper);
            });
}

void PrintEmptySheet(QPrinter& APrinter, const TSheet& ASheet, const TSheetCode& ACode,
                     const QString& APlayer, const TSymbolImages& AImages) {
  SetA4(APrinter);
  PrintPage(APrinter, QPageLayout::Landscape, SearchJobTitle(APlayer), [&](QPainter& APainter) {
    const QRectF page = PageArea(APrinter);
    const double header = page.height() * HeaderHeight;
    APainter.setFont(UiFont(int(page.height() * HeaderFont), true));
    APainter.setPen(Qt::black);
    APainter.drawText(QRectF(page.left(), page.top(), page.width(), header),
                      Qt::AlignLeft | Qt::AlignVCenter, EmptySheetHeader(ACode, APlayer));
    const TSheetPlacement place(page.left(), page.top() + header, page.width(),
                                page.height() - header);
    const std::vector<TClick> none;
    DrawSheet(APainter, place, AImages, {ASheet, none, TSheetMedium::smPaper, false});
  });
}

}  // namespace kometora
