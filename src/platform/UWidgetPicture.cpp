#include "platform/UWidgetPicture.h"

#include <QWidget>

namespace kometora {

// Allocates an image in device pixels, tagged with the widget's pixel ratio. For example, a
// 200×100 widget at ratio 1.5 gives a 300×150 image.
QImage WidgetPicture(const QWidget& AWidget) {
  const qreal ratio = AWidget.devicePixelRatioF();
  QImage picture((QSizeF(AWidget.size()) * ratio).toSize(), QImage::Format_RGB32);
  picture.setDevicePixelRatio(ratio);
  return picture;
}

}  // namespace kometora
