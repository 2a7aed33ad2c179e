// Opening a player's protocol file in the desktop's program for CSV files.
#pragma once

#include <QString>
#include <string>

class QWidget;

namespace kometora {

// "Für <player> ist noch kein Durchgang protokolliert."
QString NoProtocolText(const std::string& APlayer);
// "Das Protokoll konnte nicht geöffnet werden:" CR LF and the file's path.
QString NotOpenedText(const std::string& AFile);

// Opens ProtocolFile(ADataFolder, APlayer), or tells the user that there is
// none yet.
void OpenProtocol(QWidget* AWindow, const std::string& ADataFolder, const std::string& APlayer);

// The same for an explicit file; answers true when the file was handed to
// the desktop. Only the protocol file counts, never the pending file. When
// the desktop has no program for it or the hand-over fails, an information
// box names the file.
bool OpenProtocolFile(QWidget* AWindow, const std::string& APlayer,
                      const std::string& AFile);

}  // namespace kometora
