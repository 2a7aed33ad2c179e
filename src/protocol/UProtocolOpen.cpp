#include "UProtocolOpen.h"

namespace kometora {

QString NoProtocolText(const std::string& APlayer) {
  return QString("Für %1 ist noch kein Durchgang protokolliert.").arg(QString::fromStdString(APlayer));
}
void OpenProtocol(QWidget*, const std::string&) {}
bool OpenProtocolFile(QWidget*, const std::string&, const std::string&) { return false; }

}  // namespace kometora
