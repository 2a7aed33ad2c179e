// The course's panels over the whole widget, drawn once per size and per
// period: they change only when the therapist chooses another period.
#pragma once

#include <QImage>
#include <QWidget>

#include "progressview/UProgressPage.h"

namespace kometora {

class TSymbolImages;

class TProgressView : public QWidget {
  Q_OBJECT

 public:
  TProgressView(const TSymbolImages& AImages, QWidget* AParent = nullptr);

  // Draws AData from now on; it must outlive the next call.
  void Show(const TProgressPageData* AData);
  const TProgressLayout& Layout() const { return FLayout; }
  // The margin around the panels, in pixels.
  static constexpr int Margin = 10;

 protected:
  void paintEvent(QPaintEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;

 private:
  void Redraw();

  const TSymbolImages& FImages;
  const TProgressPageData* FData = nullptr;
  TProgressLayout FLayout;
  QImage FPage;
};

}  // namespace kometora
