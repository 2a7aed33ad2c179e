// The sheet on the screen while a test is taken or a paper sheet entered:
// centred and as large as the screen allows above the "Fertig" button, a
// click or a touch (which Qt turns into a click) anywhere but on the button
// is handed on in sheet units. It draws what it is shown: the window owns
// the clicks and shows the board each change of them; the board keeps only
// the targets it rings. The ground, the same through a test, is drawn once
// per size and kept, and each ring joins it once, when its target is first
// found (a mark taken off on paper starts it afresh): a frame is one picture.
#pragma once

#include <QImage>
#include <QWidget>

#include <functional>
#include <span>
#include <vector>

#include "searchtest/USearchRecord.h"
#include "searchtest/USheet.h"
#include "searchtestview/USheetPlacement.h"
#include "searchtestview/USymbolImages.h"

class QPushButton;

namespace kometora {

class TSearchBoard : public QWidget {
  Q_OBJECT

 public:
  // AImages as loaded; the board scales copies of its own.
  TSearchBoard(const TSheet& ASheet, const TSymbolImages& AImages, QWidget* AParent = nullptr);

  std::function<void(TSheetPoint)> OnSheetClick;
  std::function<void()> OnDone;

  // A line above the sheet, e.g. what to do on a paper sheet; none when empty.
  void SetHint(const QString& AHint);
  // The clicks so far, read once here; the next paint rings what they mark.
  // The caller updates the part of the board that changed.
  void ShowClicks(std::span<const TClick> AClicks);

  const TSheetPlacement& Placement() const { return FPlacement; }
  const TSymbolImages& Images() const { return FImages; }
  // The part of the board that a click at AAt can change.
  QRect ChangedByClick(QPointF AAt) const;
  QPushButton* ButtonDone = nullptr;

 protected:
  void paintEvent(QPaintEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;
  void mousePressEvent(QMouseEvent* AEvent) override;

 private:
  int Unit() const;
  void PrepareGround();
  void RingNewTargets();

  const TSheet& FSheet;
  std::vector<std::size_t> FMarked;  // the targets the clicks shown mark
  TSymbolImages FImages;
  TSheetPlacement FPlacement;
  QImage FGround;  // background, hint, symbols and rings at the widget's size
  std::vector<std::size_t> FRinged;  // the targets FGround has rings around
  QString FHint;
};

}  // namespace kometora
