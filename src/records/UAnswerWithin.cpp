/*
 * Checks the data folder through AnswerWithin, so a check that times out or throws counts as away.
 * AFolder is copied into the thread, which may outlive the call.
 */
#include "records/UAnswerWithin.h"

#include "platform/UProgramFolder.h"

namespace kometora {

bool DataFolderReachable(const std::string& AFolder, int AWaitMs) {
  return AnswerWithin<bool>(AWaitMs, [AFolder] { return FolderExists(AFolder); })
      .value_or(false);
}

std::string OptionsAwayMessage() {
  return "Der Datenordner ist gerade nicht erreichbar. Die Einstellungen der Spieler können "
         "erst wieder geändert werden, wenn er erreichbar ist.";
}

}  // namespace kometora
