// Opening a player's protocol file in the desktop's program for CSV files.
#pragma once

#include <QString>
#include <string>

class QWidget;

namespace kometora {

// "Für <player> ist noch kein Durchgang protokolliert."
QString NoProtocolText(const std::string& APlayer);

// Opens ProtocolFile(APlayer), or tells the user that there is none yet.
void OpenProtocol(QWidget* AWindow, const std::string& APlayer);

// The same for an explicit file; answers true when the file was handed to
// the desktop. Only the protocol file counts, never the pending file.
bool OpenProtocolFile(QWidget* AWindow, const std::string& APlayer,
                      const std::string& AFile);

}  // namespace kometora
