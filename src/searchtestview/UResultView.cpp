/*
 * Shows the result page on the screen with three buttons under it and a discard note at their
 * left. Each resize lays the page out again, prepares the symbol images for the new size and draws
 * the page once into FPage, which paintEvent only copies. The buttons pass their clicks to
 * OnPrint, OnClose and OnDiscard when these are set, and ShowDiscarded brings caption and note in
 * line with the test's mark.
 */
#include "searchtestview/UResultView.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cmath>

#include "searchtestview/UDiscardQuestion.h"
#include "platform/UTextFit.h"
#include "platform/UWidgetPicture.h"

namespace kometora {

namespace {

constexpr QRgb Background = 0x050814;
constexpr const char* NoteStyle = "color: #FFB070;";
// In units of a 40th of the shorter side, like the board's.
constexpr double UnitsDown = 40;
constexpr double ButtonWidth = 8;
constexpr double ButtonHeight = 2.2;
constexpr double ButtonFont = 1.0;
constexpr double Margin = 0.6;

QPushButton* NewButton(const QString& ACaption, QWidget* AParent) {
  auto* button = new QPushButton(ACaption, AParent);
  button->setFocusPolicy(Qt::NoFocus);  // Enter and Esc belong to the window
  return button;
}

int DiscardButtonWidth(const QFont& AFont, int AHeight) {
  const QFontMetrics metrics(AFont);
  int widest = 0;
  // Both captions are measured without the & of the shortcut, so the button keeps one width when
  // its caption changes; half the height is added as padding.
  for (const bool discarded : {false, true})
    widest = std::max(widest, metrics.horizontalAdvance(DiscardCaption(discarded).remove(u'&')));
  return widest + AHeight / 2;
}

}  // namespace

TResultView::TResultView(const TResultPageData& AData, const TSymbolImages& AImages,
                         QWidget* AParent)
    : QWidget(AParent), FData(AData), FImages(AImages) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  ButtonPrint = NewButton(QStringLiteral("Drucken ..."), this);
  ButtonClose = NewButton(QStringLiteral("Schließen"), this);
  // The keyboard prints too; Enter and Esc close, as the window's keys say.
  ButtonPrint->setShortcut(QKeySequence::Print);
  ButtonPrint->setToolTip(ButtonPrint->shortcut().toString(QKeySequence::NativeText));
  ButtonDiscard = NewButton(DiscardCaption(false), this);
  LabelDiscarded = new QLabel(this);
  LabelDiscarded->setStyleSheet(QString::fromLatin1(NoteStyle));
  LabelDiscarded->setWordWrap(true);
  LabelDiscarded->hide();
  connect(ButtonDiscard, &QPushButton::clicked, this, [this] {
    if (OnDiscard) OnDiscard();
  });
  connect(ButtonPrint, &QPushButton::clicked, this, [this] {
    if (OnPrint) OnPrint();
  });
  connect(ButtonClose, &QPushButton::clicked, this, [this] {
    if (OnClose) OnClose();
  });
}

void TResultView::resizeEvent(QResizeEvent*) {
  // u is at least 1, so even a tiny window gives positive sizes.
  const double u = std::max(1.0, std::min(width(), height()) / UnitsDown);
  const int w = int(u * ButtonWidth), h = int(u * ButtonHeight), m = int(u * Margin);
  const QFont font = TextFont(u * ButtonFont);
  const int top = height() - h - m;
  // "Drucken" and "Schließen" in the middle; the discard button, seldom
  // needed, at the right edge (as wide as its longer caption), the note left.
  const int left = width() / 2 - w - m / 2;
  for (QWidget* button : {ButtonPrint, ButtonDiscard, ButtonClose}) button->setFont(font);
  ButtonPrint->setGeometry(left, top, w, h);
  ButtonClose->setGeometry(width() / 2 + m / 2, top, w, h);
  const int wide = std::max(w, DiscardButtonWidth(font, h));
  ButtonDiscard->setGeometry(width() - m - wide, top, wide, h);
  LabelDiscarded->setFont(font);
  // The note fills the space from the left margin to one margin before Drucken, or gets no width
  // when no room is left.
  LabelDiscarded->setGeometry(m, top, std::max(0, left - 2 * m), h);
  // The page gets everything above the buttons, inside the margins.
  FLayout = LayoutResultPage(QRectF(m, m, width() - 2 * m, top - 2 * m), FData);
  // The images are scaled for this layout's symbol size at the screen's pixel ratio before the
  // page is drawn with them.
  FImages.Prepare(FLayout.Sheet.SymbolPixels(), devicePixelRatioF());
  FPage = WidgetPicture(*this);
  QPainter painter(&FPage);
  painter.fillRect(rect(), QColor::fromRgb(Background));
  DrawResultPage(painter, FLayout, FImages, FData, TSheetMedium::smScreen);
}

void TResultView::ShowDiscarded(const std::optional<TDiscard>& AMark) {
  ButtonDiscard->setText(DiscardCaption(AMark.has_value()));
  // Without a mark the note is emptied as well as hidden.
  LabelDiscarded->setText(AMark ? DiscardedNote(*AMark) : QString());
  LabelDiscarded->setVisible(AMark.has_value());
}

void TResultView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Nothing is laid out here; the picture made in resizeEvent is copied as it is.
  painter.drawImage(QPointF(0, 0), FPage);
}

}  // namespace kometora
