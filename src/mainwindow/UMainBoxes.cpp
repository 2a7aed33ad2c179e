/*
 * Shows the main window's questions and notes, either through the injected callbacks or as modal
 * QMessageBox dialogs over the parent. Ask raises a flag while its question is open, so callers
 * can refuse to open a second one. A warning about an unstored or kept run waits in one pending
 * string. Report either queues it for the event loop or, when the window is going away, writes it
 * to standard error. ShowUnstoredRun and FlushToStandardError each take the string and clear it.
 */
#include "mainwindow/UMainBoxes.h"

#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <iostream>
#include <utility>

#include "records/UQueueMove.h"

namespace kometora {

TMainBoxes::TMainBoxes(QWidget* AParent, TConfirm AConfirm, TInform AInform)
    : QObject(AParent),
      FParent(AParent),
      FConfirm(std::move(AConfirm)),
      FInform(std::move(AInform)) {}

bool TMainBoxes::Ask(const QString& AText) {
  // Set before either path runs, so Asking() holds for the whole modal question.
  FAsking = true;
  bool yes = false;
  try {
    if (FConfirm) {
      yes = FConfirm(AText);
    } else {
      QMessageBox box(QMessageBox::Question, QStringLiteral("Kometora"), AText,
                      QMessageBox::Yes | QMessageBox::No, FParent);
      box.setDefaultButton(QMessageBox::No);
      yes = box.exec() == QMessageBox::Yes;
    }
  } catch (...) {
    // A question that throws counts as No, so nothing ends by accident.
    yes = false;
  }
  FAsking = false;
  return yes;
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

void TMainBoxes::WarnOf(const std::exception& AError) const {
  Inform(QStringLiteral("Kometora"), QString::fromStdString(AError.what()), true);
}

// The therapist must know; the box follows once the run has ended.
void TMainBoxes::ReportUnstoredRun(const std::string& AProtocolFile,
                                   bool AGoing) {
  Report(QStringLiteral("Der Durchgang konnte nicht gespeichert werden:\r\n") +
             QString::fromStdString(AProtocolFile),
         AGoing);
}

void TMainBoxes::ReportKeptRun(bool AGoing) {
  Report(QString::fromStdString(RunKeptMessage()), AGoing);
}

void TMainBoxes::Report(const QString& AText, bool AGoing) {
  FUnstoredRun = AText;
  if (AGoing) {
    FlushToStandardError();
    return;
  }
  // Deferred to the event loop, so the box opens after the current handler returns; tying the
  // lambda to this drops it if the object is gone first.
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
