#include "render/UTints.h"

#include <QColor>

#include "render/UPixelMath.h"

namespace kometora {

namespace {

// ATint premultiplied as Qt's solid fills take it: at 16 bits a channel.
QRgb FillColor(QRgb ATint) {
  return QColor::fromRgba(ATint).rgba64().premultiplied().toArgb32();
}

}  // namespace

void TTints::Set(std::span<const QRgb> ATints) {
  FFills.clear();
  for (const QRgb tint : ATints) FFills.push_back(FillColor(tint));
  if (FFills.empty() || FFills == FLast) return;
  FLast = FFills;
  ++FGeneration;  // the copies are stale; their memory is reused
}

QRgb TTints::Color(QRgb AColor) const {
  QRgb color = AColor | 0xFF000000u;
  for (const QRgb fill : FFills) color = pixel::Blend(color, fill);
  return (color & 0x00FFFFFFu) | (AColor & 0xFF000000u);
}

// Qt's own way, a source-atop fill of each tint, gives the same pixels,
// but it has no SSE2 path: a fresh flash tints every sprite anew in each
// frame, and with Qt's fill a blast frame at 1080p took 1.26 ms instead of
// 0.79 ms, over 7 bare clears instead of 4.3 (scalar arithmetic here: 6.5).
void TTints::Picture(const QImage& APicture, QImage& ACopy) const {
  if (FFills.empty()) {
    ACopy = APicture;
    return;
  }
  if (ACopy.size() != APicture.size())
    ACopy = QImage(APicture.size(), QImage::Format_ARGB32_Premultiplied);
  if (ACopy.isNull()) return;
  ACopy.setDevicePixelRatio(APicture.devicePixelRatio());
  for (int y = 0; y < APicture.height(); ++y) {
    const auto* source = reinterpret_cast<const QRgb*>(APicture.constScanLine(y));
    auto* target = reinterpret_cast<QRgb*>(ACopy.scanLine(y));
    for (const QRgb fill : FFills) {
      pixel::AtopRun(source, target, APicture.width(), fill);
      source = target;
    }
  }
}

}  // namespace kometora
