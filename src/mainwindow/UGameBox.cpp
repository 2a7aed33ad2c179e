/*
 * A widget that passes each paint and mouse press to callbacks given at construction and counts
 * the frames asked through Redraw.
 */
#include "mainwindow/UGameBox.h"

#include <QMouseEvent>
#include <QPainter>

namespace kometora {

TGameBox::TGameBox(QWidget* AParent, TDrawEvent AOnDraw,
                   TMouseDownEvent AOnMouseDown)
    : QWidget(AParent),
      FOnDraw(std::move(AOnDraw)),
      FOnMouseDown(std::move(AOnMouseDown)) {
  // Opaque: a repaint paints at once and nothing is erased first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Nothing is cleared before a paint, so the draw callback has to cover the whole rect.
  setAttribute(Qt::WA_NoSystemBackground);
}

void TGameBox::Redraw() {
  ++FFramesAsked;
  // repaint paints synchronously, so the frame is drawn before Redraw returns.
  repaint();
}

void TGameBox::paintEvent(QPaintEvent*) {
  QPainter canvas(this);
  FOnDraw(canvas, QRectF(rect()));
}

void TGameBox::mousePressEvent(QMouseEvent* AEvent) {
  // The press position, rounded to whole pixels.
  const QPoint p = AEvent->position().toPoint();
  FOnMouseDown(AEvent->button(), AEvent->modifiers(), p.x(), p.y());
}

}  // namespace kometora
