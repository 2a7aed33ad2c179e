/*
 * Draws a search-test sheet with QPainter for screen and paper. The ground is the background and
 * symbols; the marks on top are rings around found targets and, for a result, dashed rings around
 * missed ones, crosses for misclicks and the numbered cancellation path. Every mark size is a
 * fraction of the placement's symbol size, so one drawing scales from a board to a printed page,
 * and the medium picks one of two colour sets. The ground and the found rings are separate entry
 * points, so a board can keep its ground and add rings as targets are found. DrawSheet does both
 * in one call.
 */
#include "searchtestview/USheetPainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "searchtest/UCancellationPath.h"
#include "searchtestview/USymbolImages.h"

namespace kometora {

namespace {

using TRgb = std::uint32_t;  // 0xRRGGBB

struct TSheetColours {
  // One colour for each kind of mark. The screen and paper sets differ only in their values.
  TRgb Background, Edge, Mark, Missed, Misclick, Path, Number, NumberHalo;
};

// Screen: the game's night sky; paper: ink that prints on white.
constexpr TSheetColours ScreenColours{0x0C1428, 0x34406A, 0xFFE14A, 0xFF5A3C,
                                      0xFF4040, 0x40C8FF, 0xFFFFFF, 0x000000};
constexpr TSheetColours PaperColours{0xFFFFFF, 0x808080, 0x1030B0, 0xE03020,
                                     0xD00000, 0x2080D0, 0x000000, 0xFFFFFF};

// In symbol sizes: the ring a pen draws around a found comet, the ring of
// a missed one, the cross of a misclick, the path's line and its numbers.
constexpr double MarkRadius = 0.62;
constexpr double MarkWidth = 0.07;
constexpr double MissedRadius = 0.58;
constexpr double MissedWidth = 0.06;
constexpr double CrossHalf = 0.22;
constexpr double CrossWidth = 0.07;
constexpr double PathWidth = 0.05;
constexpr double NumberHeight = 0.36;

// Every medium but paper gets the screen colours.
const TSheetColours& ColoursOf(TSheetMedium AMedium) {
  return AMedium == TSheetMedium::smPaper ? PaperColours : ScreenColours;
}

QColor Colour(TRgb ARgb, int AAlpha = 255) {
  // fromRgb ignores an alpha byte and gives full alpha, which setAlpha then replaces; the path
  // line uses this with 200.
  QColor c = QColor::fromRgb(ARgb);
  c.setAlpha(AAlpha);
  return c;
}

QPointF At(const TSheetPlacement& APlace, std::int32_t AX, std::int32_t AY) {
  const TPixelPoint p = APlace.ToPixels(AX, AY);
  return {p.X, p.Y};
}

void DrawBackground(QPainter& P, const TSheetPlacement& APlace, const TSheetColours& C) {
  P.setPen(QPen(Colour(C.Edge), 1));
  P.setBrush(Colour(C.Background));
  P.drawRect(QRectF(APlace.Left(), APlace.Top(), APlace.Width(), APlace.Height()));
}

// Pictures prepared for this size go at whole pixels, unscaled; others are
// scaled here (a printed page).
void DrawSymbol(QPainter& P, const TSheetPlacement& APlace, const TSymbolImages& AImages,
                const TSymbol& ASymbol) {
  const double size = APlace.SymbolPixels();
  const QPointF c = At(APlace, ASymbol.X, ASymbol.Y);
  const QImage& scaled = AImages.Scaled(ASymbol.Kind);
  // The prepared picture is used only when it exists and its width is within one pixel of the
  // wanted size. Example: size 40.3 and a 40-pixel picture differ by 0.3, so it is drawn unscaled.
  if (!scaled.isNull() && std::abs(size - scaled.deviceIndependentSize().width()) < 1) {
    // lround puts the top-left corner on a whole pixel. Example: centre x 100.4 and size 40 give
    // 80.4, which becomes 80.
    P.drawImage(QPoint(int(std::lround(c.x() - size / 2)), int(std::lround(c.y() - size / 2))),
                scaled);
    return;
  }
  const QImage& original = AImages.Original(ASymbol.Kind);
  const QRectF box(c.x() - size / 2, c.y() - size / 2, size, size);
  if (!original.isNull()) {
    // Drawing into a rectangle scales the original picture to the box.
    P.drawImage(box, original);
  } else {  // a missing picture still shows where the symbol is
    P.setPen(QPen(Qt::gray, 1));
    P.setBrush(Qt::NoBrush);
    P.drawEllipse(box);
  }
}

void DrawRing(QPainter& P, QPointF ACentre, double ARadius, QPen APen) {
  P.setPen(APen);
  P.setBrush(Qt::NoBrush);
  P.drawEllipse(ACentre, ARadius, ARadius);
}

QPen MissedPen(double ASize, const TSheetColours& C) {
  // The width is at least one pixel. Example: size 10 gives 10 * 0.06 = 0.6, which becomes 1.
  return QPen(Colour(C.Missed), std::max(1.0, ASize * MissedWidth), Qt::DashLine);
}

QPen FoundPen(double ASize, const TSheetColours& C) {
  return QPen(Colour(C.Mark), std::max(1.0, ASize * MarkWidth));
}

void DrawCross(QPainter& P, QPointF ACentre, double ASize, const TSheetColours& C) {
  const double half = ASize * CrossHalf;
  P.setPen(QPen(Colour(C.Misclick), std::max(1.0, ASize * CrossWidth), Qt::SolidLine,
                Qt::RoundCap));
  P.drawLine(ACentre + QPointF(-half, -half), ACentre + QPointF(half, half));
  P.drawLine(ACentre + QPointF(-half, half), ACentre + QPointF(half, -half));
}

void DrawMissed(QPainter& P, const TSheetPlacement& APlace, const TSheetDrawing& D,
                const TSheetColours& C) {
  const double size = APlace.SymbolPixels();
  const QPen pen = MissedPen(size, C);
  const std::vector<std::size_t> marked = MarkedTargets(D.Clicks);
  for (std::size_t i = 0; i < D.Sheet.Symbols.size(); ++i) {
    const TSymbol& s = D.Sheet.Symbols[i];
    // Found targets come from the clicks, so a dashed ring goes around each target that
    // MarkedTargets does not list, and around nothing else.
    if (!IsTarget(s) || std::find(marked.begin(), marked.end(), i) != marked.end()) continue;
    DrawRing(P, At(APlace, s.X, s.Y), size * MissedRadius, pen);
  }
}

void DrawMisclicks(QPainter& P, const TSheetPlacement& APlace, const TSheetDrawing& D,
                   const TSheetColours& C) {
  for (const TClick& click : D.Clicks)
    if (click.Hit == TClickHit::chMisclick)
      DrawCross(P, At(APlace, click.X, click.Y), APlace.SymbolPixels(), C);
}

void DrawPathLine(QPainter& P, const TSheetPlacement& APlace,
                  const std::vector<TPathPoint>& APath, const TSheetColours& C) {
  // A line needs at least two points. DrawPathNumbers still numbers a single one.
  if (APath.size() < 2) return;
  QPainterPath line(At(APlace, APath[0].X, APath[0].Y));
  for (std::size_t k = 1; k < APath.size(); ++k) line.lineTo(At(APlace, APath[k].X, APath[k].Y));
  // Alpha 200 lets the symbols under the line show through.
  P.setPen(QPen(Colour(C.Path, 200), std::max(1.0, APlace.SymbolPixels() * PathWidth),
                Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  P.setBrush(Qt::NoBrush);
  P.drawPath(line);
}

// A number with a halo, so that it reads on symbols and lines alike.
void DrawNumber(QPainter& P, QPointF ABaseline, double ASize, const QString& AText,
                const TSheetColours& C) {
  QPainterPath glyphs;
  glyphs.addText(ABaseline, P.font(), AText);
  // The outline is stroked in the halo colour first and the glyphs are filled after it, so the
  // fill lies on top and only the outer part of the halo shows.
  P.setPen(QPen(Colour(C.NumberHalo), std::max(1.0, ASize * 0.06)));
  P.setBrush(Qt::NoBrush);
  P.drawPath(glyphs);
  P.fillPath(glyphs, Colour(C.Number));
}

// Numbers one under the other, as a target found and later marked again
// shows them, centred on ACentre.
void DrawLegendNumbers(QPainter& P, QPointF ACentre, double ASize, const QStringList& ATexts,
                       const TSheetColours& C) {
  QFont font = P.font();
  // The sheet's numbers, enlarged to be read in a legend row, the lines filling it.
  const double line = std::min(ASize * NumberHeight * 2, ASize * 1.2 / ATexts.size());
  font.setPixelSize(std::max(6, int(std::lround(line))));
  font.setBold(true);
  P.setFont(font);
  const QFontMetricsF metrics(font);
  // The first baseline lies half the block's height above the centre, plus one ascent, which
  // centres the lines as a block.
  double baseline = ACentre.y() - metrics.height() * (ATexts.size() / 2.0) + metrics.ascent();
  for (const QString& text : ATexts) {
    const double left = ACentre.x() - metrics.horizontalAdvance(text) / 2;
    DrawNumber(P, QPointF(left, baseline), ASize, text, C);
    baseline += font.pixelSize();
  }
}

// How many times the path reached the target of step AStep before it.
std::size_t EarlierVisits(const std::vector<TPathPoint>& APath, std::size_t AStep) {
  // Counts the equal points among the steps before AStep, so AStep must be below APath.size().
  // Example: the path A, B, A gives 1 for step 2.
  return std::size_t(std::count(APath.begin(), APath.begin() + AStep, APath[AStep]));
}

// Each number sits above and right of its target, where the ring leaves
// room; a later visit's number goes one line further down, so that it never
// covers the first find's.
void DrawPathNumbers(QPainter& P, const TSheetPlacement& APlace,
                     const std::vector<TPathPoint>& APath, const TSheetColours& C) {
  const double size = APlace.SymbolPixels();
  QFont font = P.font();
  font.setPixelSize(std::max(6, int(std::lround(size * NumberHeight))));
  font.setBold(true);
  P.setFont(font);
  for (std::size_t k = 0; k < APath.size(); ++k) {
    const QPointF c = At(APlace, APath[k].X, APath[k].Y);
    const QString text = QString::number(k + 1);
    // Example: a target reached at steps 1 and 5 shows "1" in the usual place and "5" one pixel
    // size lower.
    const double below = double(EarlierVisits(APath, k)) * font.pixelSize();
    DrawNumber(P, c + QPointF(size * 0.38, -size * 0.42 + below), size, text, C);
  }
}

}  // namespace

void DrawSheetGround(QPainter& APainter, const TSheetPlacement& APlace,
                     const TSymbolImages& AImages, const TSheet& ASheet, TSheetMedium AMedium) {
  // save and restore leave the caller's painter state as it was. The smooth transform matters for
  // the pictures scaled in DrawSymbol.
  APainter.save();
  APainter.setRenderHint(QPainter::Antialiasing, true);
  APainter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  DrawBackground(APainter, APlace, ColoursOf(AMedium));
  for (const TSymbol& symbol : ASheet.Symbols) DrawSymbol(APainter, APlace, AImages, symbol);
  APainter.restore();
}

void DrawFoundRings(QPainter& APainter, const TSheetPlacement& APlace, const TSheet& ASheet,
                    const std::vector<std::size_t>& ATargets, TSheetMedium AMedium) {
  const double size = APlace.SymbolPixels();
  const QPen pen = FoundPen(size, ColoursOf(AMedium));
  APainter.save();
  APainter.setRenderHint(QPainter::Antialiasing, true);
  for (std::size_t index : ATargets) {
    // Each index is read straight from the sheet's symbols without a check, so it must be in
    // range.
    const TSymbol& s = ASheet.Symbols[index];
    DrawRing(APainter, At(APlace, s.X, s.Y), size * MarkRadius, pen);
  }
  APainter.restore();
}

void DrawSheetMarks(QPainter& APainter, const TSheetPlacement& APlace,
                    const TSheetDrawing& ADrawing) {
  const TSheetColours& colours = ColoursOf(ADrawing.Medium);
  APainter.save();
  APainter.setRenderHint(QPainter::Antialiasing, true);
  // Missed rings go down first so that found rings and the path lie over them. Found rings show on
  // every drawing; the rest show only for a result.
  if (ADrawing.ShowResult) DrawMissed(APainter, APlace, ADrawing, colours);
  DrawFoundRings(APainter, APlace, ADrawing.Sheet, MarkedTargets(ADrawing.Clicks),
                 ADrawing.Medium);
  if (!ADrawing.ShowResult) {
    APainter.restore();
    return;
  }
  const std::vector<TPathPoint> path =
      ADrawing.ShowPath ? CancellationPath(ADrawing.Sheet, ADrawing.Clicks) : std::vector<TPathPoint>{};
  DrawPathLine(APainter, APlace, path, colours);
  DrawMisclicks(APainter, APlace, ADrawing, colours);
  // The numbers are drawn last so that they sit above the line and the crosses.
  DrawPathNumbers(APainter, APlace, path, colours);
  APainter.restore();
}

void DrawLegendMark(QPainter& APainter, TSheetMark AMark, QPointF ACentre, double ASymbolPixels,
                    TSheetMedium AMedium) {
  const TSheetColours& colours = ColoursOf(AMedium);
  const double size = ASymbolPixels;
  APainter.save();
  APainter.setRenderHint(QPainter::Antialiasing, true);
  switch (AMark) {
    case TSheetMark::smFound:
      DrawRing(APainter, ACentre, size * MarkRadius, FoundPen(size, colours));
      break;
    case TSheetMark::smMissed:
      DrawRing(APainter, ACentre, size * MissedRadius, MissedPen(size, colours));
      break;
    case TSheetMark::smMisclick: DrawCross(APainter, ACentre, size, colours); break;
    case TSheetMark::smNumber: DrawLegendNumbers(APainter, ACentre, size, {"1"}, colours); break;
    case TSheetMark::smRevisit:
      // The revisit sample shows "1" above "5", the way a target found at step one and reached
      // again at step five is numbered on the sheet.
      DrawLegendNumbers(APainter, ACentre, size, {"1", "5"}, colours);
      break;
  }
  APainter.restore();
}

void DrawSheet(QPainter& APainter, const TSheetPlacement& APlace,
               const TSymbolImages& AImages, const TSheetDrawing& ADrawing) {
  DrawSheetGround(APainter, APlace, AImages, ADrawing.Sheet, ADrawing.Medium);
  // Ground first, then the marks over it: the same order a board uses when it keeps the ground.
  DrawSheetMarks(APainter, APlace, ADrawing);
}

}  // namespace kometora
