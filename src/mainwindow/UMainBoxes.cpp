#include "mainwindow/UMainBoxes.h"

#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <iostream>
#include <utility>

namespace kometora {

TMainBoxes::TMainBoxes(QWidget* AParent, TConfirm AConfirm, TInform AInform)
    : QObject(AParent),
      FParent(AParent),
      FConfirm(std::move(AConfirm)),
      FInform(std::move(AInform)) {}

bool TMainBoxes::Ask(const QString& AText) const {
  if (FConfirm) return FConfirm(AText);
  QMessageBox box(QMessageBox::Question, QStringLiteral("Kometora"), AText,
                  QMessageBox::Yes | QMessageBox::No, FParent);
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

void TMainBoxes::Inform(const QString& ATitle, const QString& AText,
                        bool AWarning) const {
  if (FInform) {
    FInform(ATitle, AText);
    return;
  }
  QMessageBox box(AWarning ? QMessageBox::Warning : QMessageBox::Information,
                  ATitle, AText, QMessageBox::Ok,
                  FParent->isVisible() ? FParent : nullptr);
  box.exec();
}

// The therapist must know; the box follows once the run has ended.
void TMainBoxes::ReportUnstoredRun(const std::string& AProtocolFile,
                                   bool AGoing) {
  FUnstoredRun = QStringLiteral("Der Durchgang konnte nicht gespeichert werden:\r\n") +
                 QString::fromStdString(AProtocolFile);
  if (AGoing) {
    FlushToStandardError();
    return;
  }
  QTimer::singleShot(0, this, [this] { ShowUnstoredRun(); });
}

void TMainBoxes::ShowUnstoredRun() {
  if (FUnstoredRun.isEmpty()) return;
  Inform(QStringLiteral("Kometora"), std::exchange(FUnstoredRun, {}), true);
}

void TMainBoxes::FlushToStandardError() {
  if (FUnstoredRun.isEmpty()) return;
  std::cerr << std::exchange(FUnstoredRun, {}).toStdString() << std::endl;
}

}  // namespace kometora
