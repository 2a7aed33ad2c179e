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

// Whether the text holds a line after its header (when it has one) that is
// not blank.
bool HoldsLines(const std::string& AText, bool AHasHeader) {
  const std::size_t from = AHasHeader ? AText.find_first_of("\r\n") : 0;
  return from != std::string::npos && AText.find_first_not_of("\r\n", from) != std::string::npos;
}

// The state of a file that gave nothing: nothing to read when it is missing
// or holds no line, unreadable when it cannot be read or holds lines, as
// none of them could be read.
TDataState StateOfEmpty(const std::string& AFile, bool AHasHeader) {
  if (AFile.empty() || !EntryExists(AFile)) return TDataState::dsNone;
  const std::optional<std::string> text = ReadWholeFile(AFile);
  return !text || HoldsLines(*text, AHasHeader) ? TDataState::dsUnreadable : TDataState::dsNone;
}

// What a file and its pending file (lines without a header) gave: read
// when anything was, else whether there was anything to read.
TDataState StateOf(std::size_t ARead, const std::string& AFile, const std::string& APending) {
  if (ARead > 0) return TDataState::dsRead;
  const bool unreadable = StateOfEmpty(AFile, true) == TDataState::dsUnreadable ||
                          StateOfEmpty(APending, false) == TDataState::dsUnreadable;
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
  const std::string protocol =
      SpellingInFolder(ProtocolFileIn(ADataFolder + ProtocolSubfolder, APlayer));
  const std::string summary = SummaryFile(ADataFolder + AssessmentSubfolder, APlayer);
  return ReadFiles(protocol, PendingFile(protocol), summary, PendingFile(summary));
}

TWardListing ListWard(const std::string& ADataFolder) {
  return {EntryNames(ADataFolder + ProtocolSubfolder),
          EntryNames(ADataFolder + AssessmentSubfolder)};
}

TPlayerProgress ReadPlayerProgress(const std::string& ADataFolder, const std::string& APlayer,
                                   const TWardListing& AListing) {
  const std::string protocol =
      SpellingInFolder(ProtocolFileIn(ADataFolder + ProtocolSubfolder, APlayer), AListing.Protocols);
  const std::string summary = SummaryFile(ADataFolder + AssessmentSubfolder, APlayer, AListing.Tests);
  return ReadFiles(protocol, PendingFile(protocol, AListing.Protocols), summary,
                   PendingFile(summary, AListing.Tests));
}

}  // namespace kometora
