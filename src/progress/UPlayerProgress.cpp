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

// Whether a file holds lines beyond its first AHeaderLines (blank lines
// aside): nothing when it holds none or is missing, unreadable when it
// cannot be read or when it does, since then none of them could be read.
TDataState StateOfEmpty(const std::string& AFile, std::size_t AHeaderLines) {
  if (AFile.empty() || !EntryExists(AFile)) return TDataState::dsNone;
  const std::optional<std::string> text = ReadWholeFile(AFile);
  if (!text) return TDataState::dsUnreadable;
  std::size_t at = 0;
  for (std::size_t header = 0; header < AHeaderLines && at != std::string::npos; ++header) {
    at = text->find_first_of("\r\n", at);
    if (at != std::string::npos) at = text->find_first_not_of("\r\n", at);
  }
  const bool more = at != std::string::npos && text->find_first_not_of("\r\n", at) != std::string::npos;
  return more ? TDataState::dsUnreadable : TDataState::dsNone;
}

// What a file and its pending file gave: read when anything was, else
// whether there was anything to read.
TDataState StateOf(std::size_t ARead, const std::string& AFile, const std::string& APending) {
  if (ARead > 0) return TDataState::dsRead;
  constexpr std::size_t FileHeader = 1, PendingHeader = 0;
  const bool unreadable = StateOfEmpty(AFile, FileHeader) == TDataState::dsUnreadable ||
                          StateOfEmpty(APending, PendingHeader) == TDataState::dsUnreadable;
  return unreadable ? TDataState::dsUnreadable : TDataState::dsNone;
}

std::vector<TRunRec> PossibleRuns(std::vector<TRunRec> ARuns) {
  std::erase_if(ARuns, [](const TRunRec& ARun) { return !IsPossibleRun(ARun); });
  return ARuns;
}

TPlayerProgress ReadFiles(const std::string& AProtocol, const std::string& AProtocolPending,
                          const std::string& ASummary, const std::string& ASummaryPending) {
  TPlayerProgress progress;
  progress.Runs = PossibleRuns(ReadRunsFile(AProtocol, AProtocolPending));
  progress.Tests = ParseSummary(LinesWithPending(ASummary, ASummaryPending));
  progress.RunsState = StateOf(progress.Runs.size(), AProtocol, AProtocolPending);
  progress.TestsState = StateOf(progress.Tests.size(), ASummary, ASummaryPending);
  return progress;
}

}  // namespace

bool IsPossibleRun(const TRunRec& ARun) {
  return ARun.PlayedSec >= 0 && ARun.PlayedSec < ImpossibleRunSec && ARun.Score >= 0 &&
         ARun.Exploded >= 0 && ARun.Passed.value_or(0) >= 0;
}

TPlayerProgress ReadPlayerProgress(const std::string& ADataFolder, const std::string& APlayer) {
  const std::string protocol = ProtocolFileIn(ADataFolder + ProtocolSubfolder, APlayer);
  const std::string summary = SummaryFile(ADataFolder + AssessmentSubfolder, APlayer);
  return ReadFiles(protocol, PendingFile(protocol), summary, PendingFile(summary));
}

TWardListing ListWard(const std::string& ADataFolder) {
  return {EntryNames(ADataFolder + ProtocolSubfolder),
          EntryNames(ADataFolder + AssessmentSubfolder)};
}

TPlayerProgress ReadPlayerProgress(const std::string& ADataFolder, const std::string& APlayer,
                                   const TWardListing& AListing) {
  const std::string protocol = ProtocolFileIn(ADataFolder + ProtocolSubfolder, APlayer);
  const std::string summary = SummaryFile(ADataFolder + AssessmentSubfolder, APlayer);
  return ReadFiles(protocol, PendingFile(protocol, AListing.Protocols), summary,
                   PendingFile(summary, AListing.Tests));
}

}  // namespace kometora
