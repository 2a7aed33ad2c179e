// Tints: translucent colours (ARGB) laid over what is drawn, one after the
// other, as fills of the whole room would lay them over the finished
// picture. Such a fill costs several clears of the screen; instead, while
// tints are set, pictures are drawn from tinted copies and colours are
// tinted before they are used, which gives the same pixels.
#pragma once

#include <QImage>
#include <QRgb>

#include <span>
#include <vector>

namespace kometora {

class TTints {
 public:
  void Set(std::span<const QRgb> ATints);
  bool Empty() const { return FFills.empty(); }
  // Changes whenever tints other than the last ones are set: a copy tinted
  // in another generation is stale.
  int Generation() const { return FGeneration; }

  // AColor (ARGB) with the tints laid over its colour as fills over an
  // opaque pixel of it would lay them; its alpha stays.
  QRgb Color(QRgb AColor) const;
  // APicture (premultiplied ARGB) with the tints laid over it, such that the
  // copy drawn over a tinted picture gives what the tints over both would.
  // ACopy's memory is reused when it has the size.
  void Picture(const QImage& APicture, QImage& ACopy) const;

 private:
  std::vector<QRgb> FFills;  // the tints, premultiplied as fills take them
  std::vector<QRgb> FLast;   // the fills of the current generation
  int FGeneration = 0;
};

}  // namespace kometora
