/*
 * Lays out and draws the result page. LayoutResultPage computes every box and font into a
 * TResultLayout from the area and the data; DrawResultPage then only reads that layout and paints
 * title, sheet, figures, CoC scale, legend and caption with the screen's or the paper's colours. A
 * layout must be made for the same area and data before it is drawn. The side panel takes 30
 * percent of the width at the right, and the sheet gets the rest less one gap.
 */
#include "searchtestview/UResultPage.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "searchtestview/UChartColours.h"
#include "searchtestview/UResultFigures.h"
#include "searchtest/USheetCode.h"
#include "platform/UTextFit.h"

namespace kometora {

namespace {

// The page's proportions: the unit is a 64th of the width or a 36th of the
// height, whichever is smaller, so the page looks alike on every screen.
constexpr double UnitsAcross = 64;
// Example: a 1280 by 900 area gives min(20, 25) = 20 pixels per unit, so the title font starts at
// 18 pixels and the figures at 16.
constexpr double UnitsDown = 36;
constexpr double TitleSize = 0.9;     // units
constexpr double FigureSize = 0.8;    // units
constexpr double CaptionSize = 0.65;  // units
constexpr double RowHeight = 1.5;     // font heights
constexpr double PanelShare = 0.3;    // of the width
constexpr double Gap = 1.0;           // units
// DrawCocScale puts its title in the first 1.2 heights and the axis in the next 0.8; the rest
// holds the tick labels.
constexpr double ScaleHeight = 3.4;   // figure font heights
constexpr double LegendMark = 0.8;    // legend row heights: the symbol a mark is drawn for
constexpr double LegendIndent = 1.6;  // legend row heights: room for the mark

struct TLegendEntry {
  TSheetMark Mark;
  const char* Text;
};

// The order here is the order of LegendTexts and of the rows LayoutLegend makes, so DrawLegend
// pairs row k, text k and Legend[k].Mark.
constexpr TLegendEntry Legend[] = {
    {TSheetMark::smFound,    "Ring: gefunden"},
    {TSheetMark::smMissed,   "gestrichelter Ring: übersehen"},
    {TSheetMark::smMisclick, "Kreuz: Fehlklick"},
    {TSheetMark::smNumber,   "Zahl: Reihenfolge der Funde"},
    {TSheetMark::smRevisit,  "Zahl darunter: erneut markiert"},
};

using TRgb = std::uint32_t;
struct TPageColours {
  TRgb Text, Muted, Band, Axis, Marker;
};
// The screen page draws light colours for the dark ground of the result view; paper takes the
// chart colours meant for white, with the CoC marker in the line colour.
constexpr TPageColours ScreenPage{0xFFFFFF, 0xB0B8D0, 0x3C6E50, 0xB0B8D0, 0xFFE14A};
constexpr TPageColours PaperPage{ChartColours.Text, ChartColours.Muted, ChartColours.Band,
                                 ChartColours.Axis, ChartColours.Line};

const TPageColours& PageColours(TSheetMedium AMedium) {
  return AMedium == TSheetMedium::smPaper ? PaperPage : ScreenPage;
}

double RowTextWidth(const QFont& AFont, const std::vector<TFigureLine>& ALines) {
  const QFontMetricsF metrics(AFont);
  double widest = 0;
  // A row's width is label, two spaces and value side by side: the least room in which the
  // right-aligned value does not run into the left-aligned label.
  for (const TFigureLine& line : ALines)
    widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(line.Label)) +
                                  metrics.horizontalAdvance(QStringLiteral("  ")) +
                                  metrics.horizontalAdvance(QString::fromStdString(line.Value)));
  return widest;
}

// The largest font up to APixels whose widest row fits AWidth.
QFont FitFigureFont(double APixels, double AWidth, const std::vector<TFigureLine>& ALines) {
  return ShrinkUntil(TextFont(APixels),
                     [&](const QFont& AFit) { return RowTextWidth(AFit, ALines) <= AWidth; });
}

// The caption is fitted by its wrapped height, and the box's width decides where its lines break.
QFont FitCaptionFont(double APixels, const QRectF& ABox, const QString& AText) {
  return ShrinkUntil(TextFont(APixels), [&](const QFont& AFit) {
    return WrappedHeight(AFit, ABox.width(), AText) <= ABox.height();
  });
}

// The legend's rows below the scale, their font as large as the caption's
// and no wider than the panel; the top of what follows.
double LayoutLegend(const QRectF& APanel, double ATop, double AUnit, TResultLayout& L) {
  const double pixels = AUnit * CaptionSize;
  // The row height never rests on less than MinTextPixels; with a 20-pixel unit the caption's 13
  // pixels make rows 19.5 high, as long as MinTextPixels is no more than 13.
  const double row = std::max<double>(MinTextPixels, pixels) * RowHeight;
  QFont font = TextFont(pixels);
  // The font is fitted against each legend text in turn, keeping row * LegendIndent free at the
  // left for the marks.
  for (const QString& text : LegendTexts())
    font = FitWidth(font, APanel.width() - row * LegendIndent, text);
  L.LegendFont = font;
  for (std::size_t k = 0; k < std::size(Legend); ++k)
    L.LegendRows.emplace_back(APanel.left(), ATop + k * row, APanel.width(), row);
  // Half a row of space follows the last legend row before the caption begins.
  return ATop + std::size(Legend) * row + row / 2;
}

void LayoutPanel(const QRectF& APanel, double AUnit, const TResultPageData& AData,
                 TResultLayout& L) {
  const std::vector<TFigureLine> lines = ResultFigures(AData.Measures);
  // The figures may take at most 55 percent of the panel's height: with 9 lines that caps the font
  // at height * 0.55 / 13.5, about 27 pixels in a 660-pixel panel.
  const double rowsShare = APanel.height() * 0.55 / (lines.size() * RowHeight);
  L.FigureFont = FitFigureFont(std::min(AUnit * FigureSize, rowsShare), APanel.width(), lines);
  // Rows follow the fitted font, not the asked size, so they shrink together with it.
  const double row = L.FigureFont.pixelSize() * RowHeight;
  for (std::size_t k = 0; k < lines.size(); ++k)
    L.FigureRows.emplace_back(APanel.left(), APanel.top() + k * row, APanel.width(), row);
  // The scale starts half a row below the last figure, and the legend and the caption follow below
  // it.
  const double scaleTop = APanel.top() + lines.size() * row + row / 2;
  L.Scale = QRectF(APanel.left(), scaleTop, APanel.width(),
                   L.FigureFont.pixelSize() * ScaleHeight);
  const double captionTop = LayoutLegend(APanel, L.Scale.bottom(), AUnit, L);
  double bottom = APanel.bottom();
  // Only a printed page gets the "Gedruckt" line, at the panel's foot, and it takes one caption
  // row from the caption's room.
  if (!AData.Printed.isEmpty()) {
    const double row = std::max<double>(MinTextPixels, AUnit * CaptionSize) * RowHeight;
    L.Printed = QRectF(APanel.left(), bottom - row, APanel.width(), row);
    bottom = L.Printed.top();
  }
  L.ScaleCaption = QRectF(APanel.left(), captionTop, APanel.width(),
                          std::max(0.0, bottom - captionTop));
  L.CaptionFont = FitCaptionFont(AUnit * CaptionSize, L.ScaleCaption, ScaleCaptionText());
}

// Converts the UTF-8 text to a QString and leaves it as it is.
QString Trimmed(const std::string& AText) { return QString::fromStdString(AText); }

void DrawFigures(QPainter& P, const TResultLayout& L, const TResultPageData& AData,
                 const TPageColours& C) {
  const std::vector<TFigureLine> lines = ResultFigures(AData.Measures);
  P.setFont(L.FigureFont);
  // Both bounds are checked, so a layout with fewer rows than lines draws only the rows it has.
  for (std::size_t k = 0; k < lines.size() && k < L.FigureRows.size(); ++k) {
    P.setPen(QColor::fromRgb(C.Muted));
    P.drawText(L.FigureRows[k], Qt::AlignLeft | Qt::AlignVCenter, Trimmed(lines[k].Label));
    P.setPen(QColor::fromRgb(C.Text));
    P.drawText(L.FigureRows[k], Qt::AlignRight | Qt::AlignVCenter, Trimmed(lines[k].Value));
  }
}

double ScaleX(const QRectF& AAxis, double AValue) {
  // Maps -1 to 1 onto the axis from left to right and clamps values beyond: -1 gives the left end,
  // 0 the middle and 0.5 three quarters across.
  return AAxis.left() + (std::clamp(AValue, -1.0, 1.0) + 1) / 2 * AAxis.width();
}

void DrawScaleTicks(QPainter& P, const QRectF& AAxis, double AFontHeight) {
  const struct { double Value; const char* Text; } ticks[] = {
      {-1, "−1 links"}, {0, "0"}, {1, "+1 rechts"}};
  for (const auto& tick : ticks) {
    const double x = ScaleX(AAxis, tick.Value);
    P.drawLine(QPointF(x, AAxis.center().y() - AFontHeight * 0.4),
               QPointF(x, AAxis.center().y() + AFontHeight * 0.4));
    const Qt::Alignment align = tick.Value < 0   ? Qt::AlignLeft
                                : tick.Value > 0 ? Qt::AlignRight
                                                 : Qt::AlignHCenter;
    // Each label box is a third of the axis wide: flush left at -1, flush right at +1 and centred
    // on the tick at 0, so the outer labels stay inside the scale.
    const QRectF box(tick.Value < 0 ? AAxis.left() : tick.Value > 0 ? AAxis.right() - AAxis.width() / 3
                                                                     : x - AAxis.width() / 6,
                     AAxis.center().y() + AFontHeight * 0.5, AAxis.width() / 3, AFontHeight * 1.3);
    P.drawText(box, align | Qt::AlignTop, QString::fromUtf8(tick.Text));
  }
}

void DrawCocScale(QPainter& P, const TResultLayout& L, const TResultPageData& AData,
                  const TPageColours& C) {
  const double h = L.FigureFont.pixelSize();
  // The axis is inset half a font height at each side and starts 1.2 heights below the scale's
  // top, under the scale's title.
  const QRectF axis(L.Scale.left() + h * 0.5, L.Scale.top() + h * 1.2, L.Scale.width() - h,
                    h * 0.8);
  P.setFont(L.CaptionFont);
  P.setPen(QColor::fromRgb(C.Text));
  P.drawText(QRectF(L.Scale.left(), L.Scale.top(), L.Scale.width(), h * 1.2),
             Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Center of Cancellation (horizontal)"));
  // The band spans from -CocReferenceBand to +CocReferenceBand around zero and is filled before
  // the axis, so the axis line stays visible over it.
  const double bandLeft = ScaleX(axis, -CocReferenceBand);
  P.fillRect(QRectF(bandLeft, axis.top(), ScaleX(axis, CocReferenceBand) - bandLeft, axis.height()),
             QColor::fromRgb(C.Band));
  P.setPen(QPen(QColor::fromRgb(C.Axis), std::max(1.0, h / 12)));
  P.drawLine(QPointF(axis.left(), axis.center().y()), QPointF(axis.right(), axis.center().y()));
  DrawScaleTicks(P, axis, L.CaptionFont.pixelSize());
  // Without a horizontal CoC the scale is drawn with no marker.
  if (!AData.Measures.CocX) return;
  const double x = ScaleX(axis, *AData.Measures.CocX);
  P.setPen(QPen(QColor::fromRgb(C.Marker), std::max(2.0, h / 5)));
  // The marker is at least 2 pixels wide and overhangs the axis by 0.3 heights above and below.
  P.drawLine(QPointF(x, axis.top() - h * 0.3), QPointF(x, axis.bottom() + h * 0.3));
}

void DrawCaption(QPainter& P, const TResultLayout& L, const TResultPageData& AData,
                 const TPageColours& C) {
  P.setFont(L.CaptionFont);
  P.setPen(QColor::fromRgb(C.Muted));
  P.drawText(L.ScaleCaption, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, ScaleCaptionText());
  if (!AData.Printed.isEmpty())
    P.drawText(L.Printed, Qt::AlignLeft | Qt::AlignBottom, PrintedText(AData.Printed));
}

void DrawLegend(QPainter& P, const TResultLayout& L, TSheetMedium AMedium, const TPageColours& C) {
  const QStringList texts = LegendTexts();
  for (std::size_t k = 0; k < L.LegendRows.size(); ++k) {
    const QRectF& row = L.LegendRows[k];
    // The mark is centred in the indent, LegendIndent / 2 = 0.8 row heights from the row's left
    // edge.
    const QPointF mark(row.left() + row.height() * LegendIndent / 2, row.center().y());
    DrawLegendMark(P, Legend[k].Mark, mark, row.height() * LegendMark, AMedium);
    P.setFont(L.LegendFont);
    P.setPen(QColor::fromRgb(C.Muted));
    P.drawText(row.adjusted(row.height() * LegendIndent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
               texts[int(k)]);
  }
}

}  // namespace

QString ResultTitle(const TResultPageData& AData) {
  // Whole seconds since the epoch; QDateTime shows them in local time, so the title uses the same
  // clock as the summary file.
  const QDateTime started = QDateTime::fromSecsSinceEpoch(
      std::chrono::duration_cast<std::chrono::seconds>(AData.Record.Started.time_since_epoch())
          .count());
  const QString kind = AData.Record.Kind == TTestKind::tkPaper ? QStringLiteral("Papier")
                                                               : QStringLiteral("Bildschirm");
  return QStringLiteral("Suchtest: %1  ·  %2  ·  %3  ·  Bogen %4")
      .arg(AData.Player, started.toString(QStringLiteral("dd.MM.yyyy, hh:mm")), kind,
           QString::fromStdString(FormatSheetCode(AData.Record.Code)));
}

QString ScaleCaptionText() {
  return QStringLiteral(
      "Grüner Bereich ±0,081: Richtwert der Papiertests (Rorden & Karnath 2010), "
      "für diesen Bogen nicht genormt. Positiv: mehr rechts gefunden.");
}

QStringList LegendTexts() {
  QStringList texts;
  for (const TLegendEntry& entry : Legend) texts << QString::fromUtf8(entry.Text);
  return texts;
}

QString PrintedText(const QString& AWhen) { return QStringLiteral("Gedruckt: %1").arg(AWhen); }

TResultLayout LayoutResultPage(const QRectF& AArea, const TResultPageData& AData) {
  TResultLayout L;
  // Whichever of the two ratios is smaller sets the unit, so the page keeps its proportions and
  // fits in both directions.
  const double unit = std::min(AArea.width() / UnitsAcross, AArea.height() / UnitsDown);
  const QString title = ResultTitle(AData);
  // The title font is narrowed until the whole title line fits the area's width.
  L.TitleFont = FitWidth(TextFont(unit * TitleSize, true), AArea.width(), title);
  L.Title = QRectF(AArea.left(), AArea.top(), AArea.width(), L.TitleFont.pixelSize() * 1.6);
  const double gap = unit * Gap;
  const double panelWidth = AArea.width() * PanelShare;
  const double bodyTop = L.Title.bottom() + gap / 2;
  const QRectF body(AArea.left(), bodyTop, AArea.width(), AArea.bottom() - bodyTop);
  // The sheet gets the body's full height and its width less the panel and one gap; the panel lies
  // at the right edge.
  L.Sheet = TSheetPlacement(body.left(), body.top(), body.width() - panelWidth - gap,
                            body.height());
  const QRectF panel(body.right() - panelWidth, body.top(), panelWidth, body.height());
  LayoutPanel(panel, unit, AData, L);
  return L;
}

void DrawResultPage(QPainter& APainter, const TResultLayout& ALayout,
                    const TSymbolImages& AImages, const TResultPageData& AData,
                    TSheetMedium AMedium) {
  const TPageColours& colours = PageColours(AMedium);
  // save and restore hand the painter back with its render hints, font and pen as the caller set
  // them.
  APainter.save();
  APainter.setRenderHint(QPainter::Antialiasing, true);
  APainter.setRenderHint(QPainter::TextAntialiasing, true);
  APainter.setFont(ALayout.TitleFont);
  APainter.setPen(QColor::fromRgb(colours.Text));
  APainter.drawText(ALayout.Title, Qt::AlignLeft | Qt::AlignVCenter, ResultTitle(AData));
  DrawSheet(APainter, ALayout.Sheet, AImages,
            // The order of a paper sheet's clicks is the therapist's: no path.
            {AData.Sheet, AData.Record.Clicks, AMedium, true,
             AData.Record.Kind == TTestKind::tkScreen});
  DrawFigures(APainter, ALayout, AData, colours);
  DrawCocScale(APainter, ALayout, AData, colours);
  DrawLegend(APainter, ALayout, AMedium, colours);
  DrawCaption(APainter, ALayout, AData, colours);
  APainter.restore();
}

}  // namespace kometora
