/*
 * Implements the chart canvas over a QPainter it only borrows. The font is set on the painter at
 * once, while the colour is kept in a field and turned into a pen or fill colour at each drawing
 * call. Text positions are moved from the canvas's top-left rule to Qt's baseline.
 */
#include "printing/UPainterCanvas.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QString>

namespace kometora {

namespace {

QColor ToQColor(TRgb AColor) { return QColor::fromRgb(static_cast<QRgb>(AColor)); }

}  // namespace

TPainterCanvas::TPainterCanvas(QPainter& APainter) : FPainter(APainter) {
  // Without antialiasing, fills and one-pixel lines fall on whole device pixels; the transparent
  // mode keeps text free of background.
  FPainter.setRenderHint(QPainter::Antialiasing, false);
  FPainter.setBackgroundMode(Qt::TransparentMode);
}

void TPainterCanvas::SetFont(const TCanvasFont& AFont) {
  QFont font(QString::fromStdString(AFont.Family));
  // Qt ignores a pixel size below 1, so zero or a negative size is raised to 1.
  font.setPixelSize(AFont.PixelSize > 0 ? AFont.PixelSize : 1);
  font.setBold(AFont.Bold);
  FPainter.setFont(font);
}

void TPainterCanvas::SetColor(TRgb AColor) { FColor = AColor; }

void TPainterCanvas::FillRect(int AX1, int AY1, int AX2, int AY2) {
  // An empty or inverted rectangle fills nothing.
  if (AX2 <= AX1 || AY2 <= AY1) return;
  FPainter.fillRect(AX1, AY1, AX2 - AX1, AY2 - AY1, ToQColor(FColor));
}

void TPainterCanvas::Line(int AX1, int AY1, int AX2, int AY2) {
  QPen pen(ToQColor(FColor));
  pen.setWidth(0);  // cosmetic: one device pixel on screen and on paper
  FPainter.setPen(pen);
  FPainter.drawLine(AX1, AY1, AX2, AY2);
}

void TPainterCanvas::TextOut(int AX, int AY, const std::string& AText) {
  FPainter.setPen(ToQColor(FColor));
  // drawText places its baseline at y, so adding the ascent puts the text's top at AY: AY 100 with
  // ascent 11 draws the baseline at 111.
  FPainter.drawText(AX, AY + FPainter.fontMetrics().ascent(),
                    QString::fromStdString(AText));
}

int TPainterCanvas::TextWidth(const std::string& AText) {
  return FPainter.fontMetrics().horizontalAdvance(QString::fromStdString(AText));
}

// The text is ignored: every string gets the font's full line height.
int TPainterCanvas::TextHeight(const std::string&) {
  return FPainter.fontMetrics().height();
}

}  // namespace kometora
