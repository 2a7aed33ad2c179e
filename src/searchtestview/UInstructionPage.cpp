/*
 * Paints the instruction screen in one pass: a dark ground, the title, the comet image and the
 * word-wrapped instructions, each sized from the shorter side of the widget so that the page
 * scales with the window. A left click calls OnStart when one is set; beyond the comet image the
 * page keeps no state.
 */
#include "searchtestview/UInstructionPage.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "platform/UUiFont.h"

namespace kometora {

namespace {

constexpr QRgb Background = 0x050814;
constexpr QRgb TitleColour = 0xFFE14A;
constexpr QRgb TextColour = 0xFFFFFF;
// In parts of the shorter side of the screen.
constexpr double TitleFont = 1.0 / 14;
constexpr double TextFont = 1.0 / 24;
constexpr double CometSize = 1.0 / 7;
constexpr double Margin = 1.0 / 16;

}  // namespace

TInstructionPage::TInstructionPage(const QImage& AComet, QWidget* AParent)
    : QWidget(AParent), FComet(AComet) {
  // paintEvent fills every pixel with the background, so Qt need not clear the widget first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QString TInstructionPage::InstructionText() {
  return QStringLiteral(
      "Auf dem Bildschirm sind viele kleine Bilder: Kometen, Sterne und Steine.\n"
      "Suchen Sie alle Kometen und tippen oder klicken Sie jeden an.\n"
      "Wenn Sie keinen mehr finden, drücken Sie auf „Fertig“.\n\n"
      "Zum Beginnen drücken Sie Enter oder klicken Sie.");
}

void TInstructionPage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter.fillRect(rect(), QColor::fromRgb(Background));
  const double side = std::min(width(), height());
  const double margin = side * Margin;
  const QFont title = UiFont(int(side * TitleFont), true);
  // The title box is 1.6 font heights tall, which leaves room around the centred title; the comet
  // box starts right under it.
  const double titleHeight = title.pixelSize() * 1.6;
  painter.setFont(title);
  painter.setPen(QColor::fromRgb(TitleColour));
  painter.drawText(QRectF(margin, margin, width() - 2 * margin, titleHeight), Qt::AlignCenter,
                   QStringLiteral("Suchtest"));
  const double comet = side * CometSize;
  const QRectF cometBox((width() - comet) / 2, margin + titleHeight, comet, comet);
  // A null comet image leaves its box empty, but the text still starts below that box.
  if (!FComet.isNull()) painter.drawImage(cometBox, FComet);
  painter.setFont(UiFont(int(side * TextFont)));
  painter.setPen(QColor::fromRgb(TextColour));
  // The text starts half a margin below the comet and may run down to one margin above the bottom
  // edge.
  const double textTop = cometBox.bottom() + margin / 2;
  painter.drawText(QRectF(margin, textTop, width() - 2 * margin, height() - textTop - margin),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, InstructionText());
}

void TInstructionPage::mousePressEvent(QMouseEvent* AEvent) {
  if (AEvent->button() == Qt::LeftButton && OnStart) OnStart();
}

}  // namespace kometora
