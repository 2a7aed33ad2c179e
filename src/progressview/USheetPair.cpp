/*
 * Draws the first and the latest screen test's sheets in two halves of a box. LayoutSheetPair
 * takes the title and legend from FrameChart and splits the width in two, with a gap between. In
 * each half it puts a caption row at the top and insets the sheet so marks at the edge stay
 * inside. DrawSheetPair draws the frame, then either a no-data message when there is no first
 * test, or each side's caption and sheet. A missing latest test shows as an empty outline.
 */
#include "progressview/USheetPair.h"

#include <QDateTime>
#include <QPainter>

#include <chrono>
#include <vector>

#include "searchtestview/USheetPainter.h"
#include "base/UNumberText.h"
#include "searchtestview/UChartColours.h"
#include "progressview/UChartFrame.h"
#include "platform/UTextFit.h"
#include "progressview/UDateChart.h"

namespace kometora {

namespace {

// Each caption row is 1.4 font heights tall, and the gap between the halves is 0.8 font heights.
constexpr double CaptionRows = 1.4;  // font heights
constexpr double Gap = 0.8;
// The rings and path numbers reach this far beyond a symbol at the edge, in symbol sizes.
constexpr double MarkReach = 1.0;

QString TitleText() { return QStringLiteral("Erster und letzter Suchtest am Bildschirm"); }
QString LegendText() {
  return QStringLiteral("Blau umkreist: gefunden, rot gestrichelt: übersehen, rotes Kreuz: "
                        "Fehlklick.");
}

// The start time is truncated to whole seconds since the epoch and shown as a day in Qt's local
// time, as dd.MM.yyyy.
QString StartedText(const TSearchRecord& ARecord) {
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(ARecord.Started.time_since_epoch());
  return QDateTime::fromSecsSinceEpoch(seconds.count()).toString(QStringLiteral("dd.MM.yyyy"));
}

// Side 0 is the first test and any other side is the latest. A missing test is captioned with
// NoValueText in place of a date.
QString CaptionOf(int ASide, const std::optional<TDetail>& ADetail) {
  const QString which = ASide == 0 ? QStringLiteral("Erster") : QStringLiteral("Letzter");
  return which + QStringLiteral(": ") +
         (ADetail ? StartedText(ADetail->Record) : QString::fromStdString(std::string(NoValueText)));
}

// Without a test, only the sheet's outline is drawn, in the grid colour, so the half is not left
// blank.
void DrawOne(QPainter& P, const TSheetPlacement& APlace, const std::optional<TDetail>& ADetail,
             const TSymbolImages& AImages) {
  if (!ADetail) {
    P.setPen(QColor::fromRgb(ChartColours.Grid));
    P.drawRect(QRectF(APlace.Left(), APlace.Top(), APlace.Width(), APlace.Height()));
    return;
  }
  DrawSheet(P, APlace, AImages,
            {ADetail->Sheet, ADetail->Record.Clicks, TSheetMedium::smPaper, true, false});
}

}  // namespace

TSheetPairLayout LayoutSheetPair(const QRectF& ABox, const QFont& AFont) {
  const double f = Pixels(AFont);
  const TChartFrame frame = FrameChart(ABox, AFont, TitleText(), LegendText());
  TSheetPairLayout L;
  L.Title = frame.Title;
  L.Legend = frame.Legend;
  // Each half is (width - gap) / 2. Example: a box 400 wide with a 12 pixel font gives (400 - 9.6)
  // / 2 = 195.2, and the right half starts 204.8 in.
  const double half = (ABox.width() - f * Gap) / 2;
  const double top = L.Title.bottom();
  const double bottom = frame.Plot.bottom();
  for (int side = 0; side < 2; ++side) {
    const double left = ABox.left() + side * (half + f * Gap);
    L.Captions[side] = QRectF(left, top, half, f * CaptionRows);
    const QRectF room(left, L.Captions[side].bottom(), half,
                      std::max(0.0, bottom - L.Captions[side].bottom()));
    // The inset is measured from the symbol size of the uninset room. The result is clamped to
    // zero so a narrow half cannot produce a negative sheet.
    const double reach = TSheetPlacement(room.left(), room.top(), room.width(), room.height())
                             .SymbolPixels() * MarkReach;
    const QRectF inner = room.adjusted(reach, reach, -reach, -reach);
    L.Sheets[side] = TSheetPlacement(inner.left(), inner.top(), std::max(0.0, inner.width()),
                                     std::max(0.0, inner.height()));
  }
  return L;
}

void DrawSheetPair(QPainter& APainter, const QRectF& ABox, const QFont& AFont,
                   const TFirstAndLatest& ASheets, const TSymbolImages& AImages) {
  const TSheetPairLayout L = LayoutSheetPair(ABox, AFont);
  APainter.save();
  // The frame is computed again with the same arguments, so it matches the title and legend boxes
  // that L holds.
  DrawFrame(APainter, FrameChart(ABox, AFont, TitleText(), LegendText()), TitleText(),
            LegendText());
  // Without a first test, the message fills everything below the title, and Latest is not looked
  // at.
  if (!ASheets.First) {
    APainter.setFont(FitWidth(AFont, ABox.width(), NoDataText()));
    APainter.setPen(QColor::fromRgb(ChartColours.Muted));
    APainter.drawText(QRectF(ABox.left(), L.Title.bottom(), ABox.width(),
                             ABox.bottom() - L.Title.bottom()),
                      Qt::AlignCenter | Qt::TextDontClip, NoDataText());
    APainter.restore();
    return;
  }
  // Pointers to the two optionals let one loop index first and latest by side.
  const std::optional<TDetail>* sides[2] = {&ASheets.First, &ASheets.Latest};
  for (int side = 0; side < 2; ++side) {
    const QString caption = CaptionOf(side, *sides[side]);
    APainter.setPen(QColor::fromRgb(ChartColours.Muted));
    APainter.setFont(FitWidth(AFont, L.Captions[side].width(), caption));
    APainter.drawText(L.Captions[side], Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, caption);
    DrawOne(APainter, L.Sheets[side], *sides[side], AImages);
  }
  APainter.restore();
}

}  // namespace kometora
