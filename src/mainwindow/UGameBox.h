// The paint box: fills the window's client area, hands every paint to its
// draw callback and every mouse press to its mouse-down callback.
#pragma once

#include <QRectF>
#include <QWidget>
#include <cstdint>
#include <functional>

class QPainter;

namespace kometora {

class TGameBox : public QWidget {
  Q_OBJECT
 public:
  using TDrawEvent = std::function<void(QPainter& ACanvas, const QRectF& ADest)>;
  // AX, AY in paint-box pixels.
  using TMouseDownEvent = std::function<void(
      Qt::MouseButton AButton, Qt::KeyboardModifiers AModifiers, int AX, int AY)>;

  TGameBox(QWidget* AParent, TDrawEvent AOnDraw, TMouseDownEvent AOnMouseDown);

  // Paints a frame now, and counts it.
  void Redraw();
  std::int64_t FramesAsked() const { return FFramesAsked; }

 protected:
  void paintEvent(QPaintEvent* AEvent) override;
  void mousePressEvent(QMouseEvent* AEvent) override;

 private:
  TDrawEvent FOnDraw;
  TMouseDownEvent FOnMouseDown;
  std::int64_t FFramesAsked = 0;
};

}  // namespace kometora
