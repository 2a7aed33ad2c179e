// Answers every message box that opens while it lives, as a person would
// with Enter, and notes its text: the box is the program's own, shown in
// its own modal loop.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

namespace kometora::test {

class TBoxAnswerer {
 public:
  TBoxAnswerer() {
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        Texts << box->text();
        box->accept();
      }
    });
    FTimer.start(10);
  }
  QStringList Texts;

 private:
  QTimer FTimer;
};

}  // namespace kometora::test
