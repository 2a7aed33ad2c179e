// The paint box: fills the window's client area, hands every paint to its
// draw callback and every mouse press to its mouse-down callback.
#pragma once

#include <QRectF>
#include <QWidget>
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

 protected:
  void paintEvent(QPaintEvent* AEvent) override;
  void mousePressEvent(QMouseEvent* AEvent) override;

 private:
  TDrawEvent FOnDraw;
  TMouseDownEvent FOnMouseDown;
};

}  // namespace kometora
