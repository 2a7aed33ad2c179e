#include "UPlayerProgress.h"

#include "UAssessmentStore.h"
#include "UProtocol.h"

namespace kometora {

namespace {

constexpr const char* ProtocolSubfolder = "Protokolle/";
constexpr const char* AssessmentSubfolder = "Suchtests/";
constexpr const char* ProtocolExtension = ".csv";

std::string ProtocolFileIn(const std::string& AFolder, const std::string& APlayer) {
  return AFolder + ProtocolStem(AFolder, APlayer, SystemFileNameRules()) + ProtocolExtension;
}

}  // namespace

TPlayerProgress ReadPlayerProgress(const std::string& ADataFolder, const std::string& APlayer) {
  TPlayerProgress progress;
  progress.Runs = ReadRunsFile(ProtocolFileIn(ADataFolder + ProtocolSubfolder, APlayer));
  progress.Tests = ReadCancelTests(ADataFolder + AssessmentSubfolder, APlayer);
  return progress;
}

}  // namespace kometora
