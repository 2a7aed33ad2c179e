/*
 * Shows the sheet for a screen test and reports each left click in sheet coordinates through
 * OnSheetClick. The ground, that is background, hint and sheet, is drawn into FGround at each
 * resize; rings for marked targets are added to that picture during paintEvent, so a new find
 * paints only its own ring. ShowClicks only records which targets are marked; they appear at the
 * next paint, such as the one mousePressEvent asks for around the click.
 */
#include "searchtestview/USearchBoard.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cmath>

#include "searchtestview/USheetPainter.h"
#include "platform/UUiFont.h"
#include "platform/UWidgetPicture.h"

namespace kometora {

namespace {

constexpr QRgb ScreenBackground = 0x050814;
constexpr QRgb HintColour = 0xFFFFFF;
// In units of a 40th of the shorter side: the button, the hint and the margins.
constexpr double UnitsDown = 40;
constexpr double ButtonWidth = 8;
constexpr double ButtonHeight = 2.4;
constexpr double ButtonFont = 1.2;
constexpr double HintHeight = 2;
constexpr double Margin = 0.6;

}  // namespace

TSearchBoard::TSearchBoard(const TSheet& ASheet, const TSymbolImages& AImages, QWidget* AParent)
    : QWidget(AParent), FSheet(ASheet), FImages(AImages) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  ButtonDone = new QPushButton(QStringLiteral("Fertig"), this);
  // Enter and Esc belong to the window, never to a focused button.
  ButtonDone->setFocusPolicy(Qt::NoFocus);
  connect(ButtonDone, &QPushButton::clicked, this, [this] {
    if (OnDone) OnDone();
  });
}

void TSearchBoard::SetHint(const QString& AHint) {
  FHint = AHint;
  // A hint takes room above the sheet, so the layout is made again; resizeEvent reads only the
  // widget's size and so works with no event.
  resizeEvent(nullptr);
  update();
}

void TSearchBoard::ShowClicks(std::span<const TClick> AClicks) {
  FMarked = MarkedTargets(AClicks);
}

int TSearchBoard::Unit() const {
  // Rounded to the nearest pixel and at least 1: a height of 1080 gives 27.
  return std::max(1, int(std::lround(std::min(width(), height()) / UnitsDown)));
}

void TSearchBoard::resizeEvent(QResizeEvent*) {
  const int u = Unit();
  const int buttonW = int(u * ButtonWidth), buttonH = int(u * ButtonHeight);
  ButtonDone->setFont(UiFont(int(u * ButtonFont), true));
  ButtonDone->setGeometry((width() - buttonW) / 2, height() - buttonH - int(u * Margin),
                          buttonW, buttonH);
  // The sheet starts below the hint's row only when there is a hint.
  const double top = u * Margin + (FHint.isEmpty() ? 0 : u * HintHeight);
  const double bottom = ButtonDone->geometry().top() - u * Margin;
  FPlacement = TSheetPlacement(u * Margin, top, width() - 2 * u * Margin, bottom - top);
  FImages.Prepare(FPlacement.SymbolPixels(), devicePixelRatioF());
  PrepareGround();
}

void TSearchBoard::PrepareGround() {
  FGround = WidgetPicture(*this);
  QPainter painter(&FGround);
  painter.fillRect(rect(), QColor::fromRgb(ScreenBackground));
  if (!FHint.isEmpty()) {
    painter.setPen(QColor::fromRgb(HintColour));
    painter.setFont(UiFont(int(Unit() * ButtonFont)));
    painter.drawText(QRectF(0, Unit() * Margin, width(), Unit() * HintHeight),
                     Qt::AlignCenter, FHint);
  }
  DrawSheetGround(painter, FPlacement, FImages, FSheet, TSheetMedium::smScreen);
  // The new ground has no rings, so the list of ringed targets is emptied with it.
  FRinged.clear();
}

// Marks mostly join; one taken off (on paper) starts from the bare ground.
void TSearchBoard::RingNewTargets() {
  const auto isMarked = [&](std::size_t ATarget) {
    return std::find(FMarked.begin(), FMarked.end(), ATarget) != FMarked.end();
  };
  // A ring already drawn cannot be taken out of the picture, so when a ringed target is no longer
  // marked the ground is drawn afresh and every marked target is ringed again.
  if (!std::all_of(FRinged.begin(), FRinged.end(), isMarked)) PrepareGround();
  // Only targets not yet ringed are drawn; when there are none the picture stays as it is.
  std::vector<std::size_t> fresh;
  for (std::size_t target : FMarked)
    if (std::find(FRinged.begin(), FRinged.end(), target) == FRinged.end())
      fresh.push_back(target);
  if (fresh.empty()) return;
  QPainter painter(&FGround);
  DrawFoundRings(painter, FPlacement, FSheet, fresh, TSheetMedium::smScreen);
  FRinged.insert(FRinged.end(), fresh.begin(), fresh.end());
}

void TSearchBoard::paintEvent(QPaintEvent*) {
  RingNewTargets();
  QPainter painter(this);
  painter.drawImage(QPointF(0, 0), FGround);
}

void TSearchBoard::mousePressEvent(QMouseEvent* AEvent) {
  if (AEvent->button() != Qt::LeftButton) return;
  const QPointF at = AEvent->position();
  if (OnSheetClick) OnSheetClick(FPlacement.ToSheet(at.x(), at.y()));
  // Only the area around the click is asked to repaint.
  update(ChangedByClick(at));
}

QRect TSearchBoard::ChangedByClick(QPointF AAt) const {
  // A ring appears only around a target within a symbol size of the click.
  const double reach = 2 * FPlacement.SymbolPixels() + 2;
  return QRectF(AAt.x() - reach, AAt.y() - reach, 2 * reach, 2 * reach).toAlignedRect();
}

}  // namespace kometora
