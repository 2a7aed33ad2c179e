#include "progress/UPlayerProgress.h"

#include "assessment/UAssessmentStore.h"
#include "platform/UFileUtil.h"
#include "protocol/UProtocol.h"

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

TWardListing ListWard(const std::string& ADataFolder) {
  return {EntryNames(ADataFolder + ProtocolSubfolder),
          EntryNames(ADataFolder + AssessmentSubfolder)};
}

TPlayerProgress ReadPlayerProgress(const std::string& ADataFolder, const std::string& APlayer,
                                   const TWardListing& AListing) {
  const std::string protocol = ProtocolFileIn(ADataFolder + ProtocolSubfolder, APlayer);
  const std::string summary = SummaryFile(ADataFolder + AssessmentSubfolder, APlayer);
  TPlayerProgress progress;
  progress.Runs = ReadRunsFile(protocol, PendingFile(protocol, AListing.Protocols));
  progress.Tests = ParseSummary(LinesWithPending(summary, PendingFile(summary, AListing.Tests)));
  return progress;
}

}  // namespace kometora
