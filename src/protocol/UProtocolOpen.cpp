/*
 * Opens a player's protocol file in the desktop's program, with an information box when there is
 * no regular file yet or the hand-over fails. OpenProtocol finds the file by ProtocolFile, so an
 * existing file in other letter case is the one opened.
 */
#include "protocol/UProtocolOpen.h"

#include <QMessageBox>
#include <filesystem>

#include "platform/UDesktopOpen.h"
#include "platform/UFileUtil.h"
#include "protocol/UProtocol.h"

namespace kometora {

namespace {

void InformBox(QWidget* AWindow, const QString& AText) {
  QMessageBox box(QMessageBox::Information, "Kometora", AText, QMessageBox::Ok, AWindow);
  box.setTextFormat(Qt::PlainText);  // a player's name is never markup
  box.exec();
}

}  // namespace

QString NoProtocolText(const std::string& APlayer) {
  return "Für " + QString::fromStdString(APlayer) +
         " ist noch kein Durchgang protokolliert.";
}

QString NotOpenedText(const std::string& AFile) {
  return "Das Protokoll konnte nicht geöffnet werden:\r\n" + QString::fromStdString(AFile);
}

bool OpenProtocolFile(QWidget* AWindow, const std::string& APlayer,
                      const std::string& AFile) {
  std::error_code error;
  // A missing file, a folder or a failed check all count as no protocol yet.
  if (!std::filesystem::is_regular_file(PathOf(AFile), error)) {
    InformBox(AWindow, NoProtocolText(APlayer));
    return false;
  }
  const std::filesystem::path full = std::filesystem::absolute(PathOf(AFile), error);
  // When the absolute path cannot be made, the path as given is handed on.
  const std::string path = error ? AFile : Utf8Of(full);
  if (OpenWithDesktop(path)) return true;
  InformBox(AWindow, NotOpenedText(DisplayPath(path)));
  return false;
}

void OpenProtocol(QWidget* AWindow, const std::string& ADataFolder, const std::string& APlayer) {
  OpenProtocolFile(AWindow, APlayer, ProtocolFile(ADataFolder, APlayer));
}

}  // namespace kometora
