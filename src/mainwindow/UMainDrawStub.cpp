// Until the drawing routines are in the tree the window draws black frames;
// the build picks this file only while the rendering source list is empty.
#include <QPainter>

#include "UMain.h"

namespace kometora {

float TFormMain::PtToPx(float APoints) { return APoints * 96.0f / 72.0f; }

void TFormMain::BoxDraw(QPainter& ACanvas, const QRectF& ADest) {
  ACanvas.fillRect(ADest, Qt::black);
}

}  // namespace kometora
