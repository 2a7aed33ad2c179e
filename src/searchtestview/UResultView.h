// The result of a test on the screen: the result page over the whole
// window, with "Drucken" (also Ctrl+P), "Test verwerfen" and "Schließen"
// below it, and beside them whether the test was discarded.
#pragma once

#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

#include "searchtest/USummaryFile.h"
#include "searchtestview/UResultPage.h"
#include "searchtestview/USymbolImages.h"

class QLabel;
class QPushButton;

namespace kometora {

class TResultView : public QWidget {
  Q_OBJECT

 public:
  // AImages as loaded; the view scales copies of its own.
  TResultView(const TResultPageData& AData, const TSymbolImages& AImages,
              QWidget* AParent = nullptr);

  std::function<void()> OnPrint;
  std::function<void()> OnClose;
  std::function<void()> OnDiscard;  // discards the test, or restores a discarded one

  // The button's caption and the note follow AMark.
  void ShowDiscarded(const std::optional<TDiscard>& AMark);

  const TResultLayout& Layout() const { return FLayout; }
  const TSymbolImages& Images() const { return FImages; }
  QPushButton* ButtonPrint = nullptr;
  QPushButton* ButtonClose = nullptr;
  QPushButton* ButtonDiscard = nullptr;
  QLabel* LabelDiscarded = nullptr;

 protected:
  void paintEvent(QPaintEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;

 private:
  TResultPageData FData;
  TSymbolImages FImages;
  TResultLayout FLayout;
  QImage FPage;  // the page drawn once per size: it does not change
};

}  // namespace kometora
