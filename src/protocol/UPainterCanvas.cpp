/*
 * Adapts the chart canvas to a QPainter held by reference, so the painter must outlive the canvas;
 * SetColor keeps the chosen colour in FColor.
 */
#include "UPainterCanvas.h"

#include <QPainter>

namespace kometora {

TPainterCanvas::TPainterCanvas(QPainter& APainter) : FPainter(APainter) {}
void TPainterCanvas::SetFont(const TCanvasFont&) {}
void TPainterCanvas::SetColor(TRgb AColor) { FColor = AColor; }
void TPainterCanvas::FillRect(int, int, int, int) {}
void TPainterCanvas::Line(int, int, int, int) {}
void TPainterCanvas::TextOut(int, int, const std::string&) {}
int TPainterCanvas::TextWidth(const std::string&) { return 0; }
int TPainterCanvas::TextHeight(const std::string&) { return 0; }

}  // namespace kometora
