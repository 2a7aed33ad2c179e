/*
 * Shows a modal Yes/No question box titled with the program's name.
 */
#include "platform/UQuestionBox.h"

#include <QMessageBox>

namespace kometora {

bool AskNoByDefault(QWidget* AOwner, const QString& AText) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Kometora"), AText,
                  QMessageBox::Yes | QMessageBox::No, AOwner);
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::No);
  // exec blocks in a nested event loop until the box closes.
  return box.exec() == QMessageBox::Yes;
}

}  // namespace kometora
