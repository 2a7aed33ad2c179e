#include "UProtocolOpen.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>
#include <filesystem>

#include "UProtocol.h"

namespace kometora {

QString NoProtocolText(const std::string& APlayer) {
  return "Für " + QString::fromStdString(APlayer) +
         " ist noch kein Durchgang protokolliert.";
}

bool OpenProtocolFile(QWidget* AWindow, const std::string& APlayer,
                      const std::string& AFile) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(AFile, error)) {
    QMessageBox box(QMessageBox::Information, "Kometora", NoProtocolText(APlayer),
                    QMessageBox::Ok, AWindow);
    box.setTextFormat(Qt::PlainText);  // a player's name is never markup
    box.exec();
    return false;
  }
  // A file URL, never a command line: the name cannot change what runs.
  QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(AFile)));
  return true;
}

void OpenProtocol(QWidget* AWindow, const std::string& APlayer) {
  OpenProtocolFile(AWindow, APlayer, ProtocolFile(APlayer));
}

}  // namespace kometora
