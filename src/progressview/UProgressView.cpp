/*
 * Keeps the course's panels in an image the size of the widget. Redraw lays out the panels and
 * paints them into a fresh image whenever the data or the size changes, and paintEvent only copies
 * that image. With no data, only a white image is shown. WA_OpaquePaintEvent holds because the
 * image covers the widget.
 */
#include "progressview/UProgressView.h"

#include <QPainter>

#include "platform/UWidgetPicture.h"

namespace kometora {

TProgressView::TProgressView(const TSymbolImages& AImages, QWidget* AParent)
    : QWidget(AParent), FImages(AImages) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TProgressView::Show(const TProgressPageData* AData) {
  FData = AData;
  Redraw();
}

void TProgressView::resizeEvent(QResizeEvent*) { Redraw(); }

void TProgressView::Redraw() {
  FLayout = LayoutProgressScreen(QRectF(rect().adjusted(Margin, Margin, -Margin, -Margin)));
  FPage = WidgetPicture(*this);
  FPage.fill(Qt::white);
  if (FData != nullptr) {
    QPainter painter(&FPage);
    DrawProgress(painter, FLayout, *FData, FImages);
  }
  update();
}

void TProgressView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(QPointF(0, 0), FPage);
}

}  // namespace kometora
