// The first screen of a test on the screen: what to do, in large German
// text, with the comet to look for. A click starts the test (Enter too,
// through the window).
#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

namespace kometora {

class TInstructionPage : public QWidget {
  Q_OBJECT

 public:
  TInstructionPage(const QImage& AComet, QWidget* AParent = nullptr);

  std::function<void()> OnStart;

  static QString InstructionText();

 protected:
  void paintEvent(QPaintEvent* AEvent) override;
  void mousePressEvent(QMouseEvent* AEvent) override;

 private:
  QImage FComet;
};

}  // namespace kometora
