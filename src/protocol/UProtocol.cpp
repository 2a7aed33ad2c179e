#include "UProtocol.h"

#include "UUserManager.h"

namespace kometora {

const char* const ProtocolHeader =
    "Datum;Uhrzeit;Seite;Spieldauer (min);Gespielt;Gespielt (s);Ende;Punkte;"
    "Explodiert;Energiepillen;Asteroiden ausgewichen;Asteroiden mit Blase;"
    "Feinde mit Blase;Breitbild;Notfallkristalle;Notfallwaffe benutzt;"
    "Asteroiden durch Waffe;Tempo;Wandern;Schräge Asteroiden;Stereo;Ufos;"
    "Ufo-Schüsse;Treffer durch Schüsse;Vorgespult (s)";

std::string ProtocolFolder() { return GetDataFolder() + "Protokolle/"; }
std::string SafeFileName(const std::string& AName) { return AName; }
std::string ProtocolFile(const std::string& APlayer) {
  return ProtocolFolder() + SafeFileName(APlayer) + ".csv";
}
std::string PendingFile(const std::string& AProtocolFile) {
  return AProtocolFile.substr(0, AProtocolFile.size() - 4) + "_ausstehend.txt";
}
std::string ProtocolLine(const TProtocolEntry&) { return "\r\n"; }
void WriteProtocol(const TProtocolEntry& AEntry) {
  WriteProtocolFile(AEntry, ProtocolFile(AEntry.Player));
}
void WriteProtocolFile(const TProtocolEntry&, const std::string&) {}

}  // namespace kometora
