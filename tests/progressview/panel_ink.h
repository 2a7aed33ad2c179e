// Where a panel of the course puts ink: drawn alone into a picture with a
// border around its box, any ink in the border is something that ran out of
// its box (a text cut off on the screen, or drawn over its neighbour).
#pragma once

#include <QImage>
#include <QPainter>

#include "searchtestview/USymbolImages.h"
#include "progressview/UProgressPage.h"

namespace kometora::test {

inline constexpr int InkBorder = 40;  // pixels around the box

// The number of inked pixels outside APanel's box (one pixel of smoothing allowed).
inline int InkOutside(const TPanel& APanel, const QFont& AFont, const TProgressPageData& AData,
                      const TSymbolImages& AImages) {
  const QSize size = APanel.Box.size().toSize() + QSize(2 * InkBorder, 2 * InkBorder);
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.translate(InkBorder - APanel.Box.left(), InkBorder - APanel.Box.top());
    DrawPanel(painter, APanel, AFont, AData, AImages);
  }
  const QRect inside = QRect(QPoint(InkBorder, InkBorder), APanel.Box.size().toSize())
                           .adjusted(-1, -1, 1, 1);
  int outside = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      outside += qAlpha(image.pixel(x, y)) > 0 && !inside.contains(x, y);
  return outside;
}

// The number of inked pixels inside the box: a panel that draws nothing is no panel.
inline int InkInside(const TPanel& APanel, const QFont& AFont, const TProgressPageData& AData,
                     const TSymbolImages& AImages) {
  QImage image(APanel.Box.size().toSize(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.translate(-APanel.Box.left(), -APanel.Box.top());
    DrawPanel(painter, APanel, AFont, AData, AImages);
  }
  int inked = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) inked += qAlpha(image.pixel(x, y)) > 0;
  return inked;
}

}  // namespace kometora::test
