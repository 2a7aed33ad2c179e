#include "searchtest/USearchTestStore.h"

#include <filesystem>

#include "searchtest/USearchMeasures.h"
#include "platform/UFileNames.h"
#include "platform/UFileUtil.h"
#include "records/UPendingLines.h"
#include "records/URecordAppend.h"
#include "protocol/UProtocol.h"
#include "records/UDataLayout.h"
#include "platform/UShareLock.h"

namespace kometora {

namespace {

// A detail file's name ("2026-12-17_10-30-05_99.csv" and "/") is at most
// this much longer than the pending file's ending that the protocol's name
// rule leaves room for; the stem is cut as if the folder were longer by it.
constexpr std::size_t DetailPathExtra = 12;

std::string PlayerStem(const std::string& AFolder, const std::string& APlayer) {
  return ProtocolStem(AFolder + std::string(DetailPathExtra, '_'), APlayer,
                      SystemFileNameRules());
}

// Only a real folder is written into: a link in a folder's place could lead
// anywhere. Asked without the final "/", which would follow a link.
bool IsRealFolder(std::string AFolder) {
  while (AFolder.size() > 1 && AFolder.back() == '/') AFolder.pop_back();
  std::error_code error;
  return std::filesystem::symlink_status(PathOf(AFolder), error).type() ==
         std::filesystem::file_type::directory;
}

bool MakeFolders(const std::string& AFolder, const std::string& ADetailFolder) {
  std::error_code error;
  std::filesystem::create_directories(PathOf(ADetailFolder), error);
  return IsRealFolder(AFolder) && IsRealFolder(ADetailFolder);
}

// The name of the new detail file in AFolder, or nothing when none could
// be made; an entry of the name (a file, a link) is never written over.
std::optional<std::string> WriteDetail(const std::string& AFolder, const TSearchRecord& ARecord,
                                       const std::string& AText) {
  for (int number = 1; number <= MaxTestsPerSecond; ++number) {
    const std::string name = DetailFileName(ARecord.Started, number);
    if (EntryExists(AFolder + name)) continue;
    if (WriteNewFile(AFolder + name, AText)) return name;
    if (EntryExists(AFolder + name)) continue;  // made by another copy meanwhile
    return std::nullopt;
  }
  return std::nullopt;
}

TStoreResult NotStored(const std::string& APath) {
  return {false, {}, "Der Suchtest kann nicht gespeichert werden:\n" + DisplayPath(APath)};
}

TStoreResult Store(const std::string& AFolder, const std::string& APlayer, const TSheet& ASheet,
                   const TSearchRecord& ARecord, const TSearchMeasures& AMeasures) {
  const std::string detailFolder = DetailFolder(AFolder, APlayer);
  if (!MakeFolders(AFolder, detailFolder)) return NotStored(detailFolder);
  const std::optional<std::string> name =
      WriteDetail(detailFolder, ARecord, DetailText(ASheet, ARecord));
  if (!name) return NotStored(detailFolder);
  const std::string summary = SummaryFile(AFolder, APlayer);
  const std::string line = SummaryLine(ARecord, AMeasures, *name);
  if (AppendLineOrPending(summary, SummaryHeader(), line))
    return {true, detailFolder + *name, {}};
  RemoveFile(detailFolder + *name);  // a detail without its line would never be listed
  return NotStored(summary);
}

TStoreResult NotChanged(const std::string& APath) {
  return {false, {},
          "Der Suchtest kann gerade nicht geändert werden. Ist diese Datei in einem anderen "
          "Programm geöffnet?\n" + DisplayPath(APath)};
}

// Whether a program other than this one has the summary open: a spreadsheet
// would later save its copy over the change.
bool HeldElsewhere(const std::string& ASummary) {
  if (HeldBySpreadsheet(ASummary)) return true;
  if (!EntryExists(ASummary)) return false;
  TAppendFile file(ASummary, TCreate::crExisting);
  const bool free = file.IsOpen() && file.TryLock();
  file.Close();
  return !free;
}

// The summary's text followed by the lines still waiting in APending;
// nothing when the summary is there but cannot be read: it is never
// written over then.
std::optional<std::string> WholeSummary(const std::string& ASummary,
                                        const std::optional<std::string>& APending) {
  const std::optional<std::string> read = ReadWholeFile(ASummary);
  if (!read && EntryExists(ASummary)) return std::nullopt;
  std::string text = read.value_or("");
  if (text.empty()) text = "\xEF\xBB\xBF" + SummaryHeader() + "\r\n";
  if (text.back() != '\n') text += "\r\n";
  if (APending) text += UnmergedPendingText(text, *APending);
  return text;
}

TStoreResult Mark(const std::string& AFolder, const std::string& APlayer,
                  const TSummaryRow& ATest, const std::optional<TDiscard>& AMark) {
  const std::string summary = SummaryFile(AFolder, APlayer);
  // No copy appends while the file is written anew.
  const TShareLock lock(FolderOf(summary));
  if (!lock.Locked() || (EntryExists(summary) && !IsRegularFile(summary)))
    return NotChanged(summary);
  if (HeldElsewhere(summary)) return NotChanged(summary);
  const std::string pending = PendingFile(summary);
  const std::optional<std::string> pendingText = ReadWholeFile(pending);
  const std::optional<std::string> text = WholeSummary(summary, pendingText);
  if (!text) return NotChanged(summary);
  const std::optional<std::string> changed = SummaryWithDiscard(*text, ATest, AMark);
  if (!changed)
    return {false, {}, "Dieser Suchtest steht nicht mehr in der Datei:\n" + DisplayPath(summary)};
  if (!ReplaceFileAtomically(summary, *changed)) return NotChanged(summary);
  if (pendingText) RemoveOrEmptyFile(pending);
  return {true, {}, {}};
}

}  // namespace

std::string SearchTestFolder(const std::string& ADataFolder) {
  return InDataFolder(ADataFolder, TDataName::dnSearchTests);
}

// In the spelling of an existing file or folder, as the protocol's are.
std::string SummaryFile(const std::string& AFolder, const std::string& APlayer) {
  return SpellingInFolder(RecordFile(AFolder, PlayerStem(AFolder, APlayer)));
}

std::string SummaryFile(const std::string& AFolder, const std::string& APlayer,
                        const std::vector<std::string>& AFolderNames) {
  return SpellingInFolder(RecordFile(AFolder, PlayerStem(AFolder, APlayer)), AFolderNames);
}

std::string DetailFolder(const std::string& AFolder, const std::string& APlayer) {
  return SpellingInFolder(AFolder + PlayerStem(AFolder, APlayer)) + "/";
}

TStoreResult StoreSearchTest(const std::string& AFolder, const std::string& APlayer,
                             const TSheet& ASheet, const TSearchRecord& ARecord,
                             const TSearchMeasures& AMeasures) noexcept {
  try {
    if (APlayer.empty()) return NotStored(AFolder);
    return Store(AFolder, APlayer, ASheet, ARecord, AMeasures);
  } catch (...) {
    return NotStored(AFolder);
  }
}

TStoreResult StoreSearchTest(const std::string& AFolder, const std::string& APlayer,
                             const TSheet& ASheet, const TSearchRecord& ARecord) noexcept {
  try {
    return StoreSearchTest(AFolder, APlayer, ASheet, ARecord, ComputeMeasures(ASheet, ARecord));
  } catch (...) {
    return NotStored(AFolder);
  }
}

TStoreResult MarkDiscarded(const std::string& AFolder, const std::string& APlayer,
                           const TSummaryRow& ATest,
                           const std::optional<TDiscard>& AMark) noexcept {
  try {
    return Mark(AFolder, APlayer, ATest, AMark);
  } catch (...) {
    return NotChanged(SummaryFile(AFolder, APlayer));
  }
}

std::vector<TSummaryRow> ReadSearchTests(const std::string& AFolder, const std::string& APlayer) {
  return ParseSummary(LinesWithPending(SummaryFile(AFolder, APlayer)));
}

std::optional<TDetail> ReadDetailFile(const std::string& AFileName) {
  return CheckDetailFile(AFileName).Detail;
}

TDetailRead CheckDetailFile(const std::string& AFileName) {
  std::vector<std::string> lines;
  AppendFileLines(lines, AFileName);
  return ReadDetail(lines);
}

}  // namespace kometora
