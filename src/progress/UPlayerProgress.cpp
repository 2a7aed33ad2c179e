#include "progress/UPlayerProgress.h"

#include "searchtest/USearchTestStore.h"
#include "platform/UFileUtil.h"
#include "protocol/UProtocol.h"
#include "records/UDataLayout.h"

namespace kometora {

namespace {

std::string ProtocolFileIn(const std::string& AFolder, const std::string& APlayer) {
  return RecordFile(AFolder, ProtocolStem(AFolder, APlayer, SystemFileNameRules()));
}

std::string ProtocolsIn(const std::string& ADataFolder) {
  return InDataFolder(ADataFolder, TDataName::dnProtocols);
}

std::string TestsIn(const std::string& ADataFolder) {
  return InDataFolder(ADataFolder, TDataName::dnSearchTests);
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
  const std::string protocol = SpellingInFolder(ProtocolFileIn(ProtocolsIn(ADataFolder), APlayer));
  const std::string summary = SummaryFile(TestsIn(ADataFolder), APlayer);
  return ReadFiles(protocol, PendingFile(protocol), summary, PendingFile(summary));
}

TWardListing ListWard(const std::string& ADataFolder) {
  return {EntryNames(ProtocolsIn(ADataFolder)),
          EntryNames(TestsIn(ADataFolder))};
}

TPlayerProgress ReadPlayerProgress(const std::string& ADataFolder, const std::string& APlayer,
                                   const TWardListing& AListing) {
  const std::string protocol =
      SpellingInFolder(ProtocolFileIn(ProtocolsIn(ADataFolder), APlayer), AListing.Protocols);
  const std::string summary = SummaryFile(TestsIn(ADataFolder), APlayer, AListing.Tests);
  return ReadFiles(protocol, PendingFile(protocol, AListing.Protocols), summary,
                   PendingFile(summary, AListing.Tests));
}

}  // namespace kometora
