// The result of a test on the screen: the result page over the whole
// window, with "Drucken" (also Ctrl+P) and "Schließen" below it.
#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

#include "assessmentview/UResultPage.h"
#include "assessmentview/USymbolImages.h"

class QPushButton;

namespace kometora {

class TResultView : public QWidget {
  Q_OBJECT

 public:
  TResultView(const TResultPageData& AData, const std::string& AAssetsFolder,
              QWidget* AParent = nullptr);

  std::function<void()> OnPrint;
  std::function<void()> OnClose;

  const TResultLayout& Layout() const { return FLayout; }
  QPushButton* ButtonPrint = nullptr;
  QPushButton* ButtonClose = nullptr;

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
