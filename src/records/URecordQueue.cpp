/*
 * Keeps records waiting in a folder, one text file per entry named by an eight-digit number. Each
 * file holds a fixed first line, the head lines kind, target, player and tried as "Key=value", an
 * empty line and then the record. Keep writes a new file under the next free number; Entries reads
 * them back in number order and skips any file that cannot be read or parsed; MarkTried rewrites
 * one entry whole and Remove deletes it, each followed by a sync of the folder where shown.
 */
#include "records/URecordQueue.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "platform/UAccountFolder.h"
#include "platform/UFileUtil.h"

namespace kometora {

namespace {

const std::string FirstLine = "Kometora-Warteschlange;1";
const std::string LineEnd = "\r\n";
const std::string Extension = ".txt";
// Entry names are eight digits plus ".txt", as "00000001.txt".
constexpr std::size_t NumberDigits = 8;

struct TKindName {
  TQueuedKind Kind;
  const char* Name;
};
constexpr TKindName KindNames[] = {
    {TQueuedKind::qkRun,        "Lauf"},
    {TQueuedKind::qkSearchTest, "Suchtest"},
};

const char* NameOf(TQueuedKind AKind) {
  for (const TKindName& row : KindNames)
    if (row.Kind == AKind) return row.Name;
  // An unknown kind is written as an empty name, which KindOf rejects on reading.
  return "";
}

std::optional<TQueuedKind> KindOf(const std::string& AName) {
  for (const TKindName& row : KindNames)
    if (AName == row.Name) return row.Kind;
  return std::nullopt;
}

std::string EntryText(const TQueued& AEntry) {
  return FirstLine + LineEnd + "Art=" + NameOf(AEntry.Kind) + LineEnd + "Ziel=" +
         AEntry.Target + LineEnd + "Spieler=" +
         AEntry.Player + LineEnd + "Versucht=" + (AEntry.Tried ? "ja" : "nein") + LineEnd +
         LineEnd + AEntry.Record;
}

// The value of the head line "AKey=..." at APos, moving past it.
std::optional<std::string> HeadValue(const std::string& AText, std::size_t& APos,
                                     const std::string& AKey) {
  const std::size_t end = AText.find(LineEnd, APos);
  // The line at APos must begin with "AKey=" and end in CR LF: "Art=Lauf\r\n" gives "Lauf" and
  // leaves APos at the next line.
  if (end == std::string::npos || AText.compare(APos, AKey.size() + 1, AKey + "=") != 0)
    return std::nullopt;
  std::string value = AText.substr(APos + AKey.size() + 1, end - APos - AKey.size() - 1);
  APos = end + LineEnd.size();
  return value;
}

std::optional<TQueued> ParseEntry(const std::string& AFile, const std::string& AText) {
  if (AText.rfind(FirstLine + LineEnd, 0) != 0) return std::nullopt;
  std::size_t pos = FirstLine.size() + LineEnd.size();
  const auto kind = HeadValue(AText, pos, "Art");
  const auto target = HeadValue(AText, pos, "Ziel");
  const auto player = HeadValue(AText, pos, "Spieler");
  const auto tried = HeadValue(AText, pos, "Versucht");
  // The head lines must come in this order, followed by an empty line; a failed key leaves the
  // position unmoved, so the later keys fail too.
  if (!kind || !KindOf(*kind) || !target || !player || !tried || AText.compare(pos, 2, LineEnd) != 0)
    return std::nullopt;
  const std::string record = AText.substr(pos + LineEnd.size());
  // A record without a final line end is taken as written only part-way, and the entry is skipped.
  if (record.empty() || record.back() != '\n') return std::nullopt;  // cut off
  return TQueued{AFile, *KindOf(*kind), *target, *player, *tried == "ja", record};
}

bool IsEntryName(const std::string& AName) {
  return AName.size() == NumberDigits + Extension.size() && AName.ends_with(Extension) &&
         std::all_of(AName.begin(), AName.begin() + NumberDigits,
                     [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<std::string> EntryNamesIn(const std::string& AFolder) {
  std::vector<std::string> names = EntryNames(AFolder);
  std::erase_if(names, [](const std::string& AName) { return !IsEntryName(AName); });
  // With names of one fixed width, text order is number order.
  std::sort(names.begin(), names.end());  // fixed width: the order kept
  return names;
}

std::string NumberedName(unsigned long ANumber) {
  char name[NumberDigits + 1];
  std::snprintf(name, sizeof name, "%08lu", ANumber);
  return name + Extension;
}

}  // namespace

std::string AccountQueueFolder() {
  const std::string account = AccountDataFolder();
  // No account folder gives an empty queue folder, and Keep then stores nothing.
  return account.empty() ? std::string() : account + "Warteschlange/";
}

TRecordQueue::TRecordQueue(std::string AFolder) : FFolder(std::move(AFolder)) {}

// Made under the next number that is free; two copies of the program that
// keep at once take turns by the exclusive create.
std::string TRecordQueue::Keep(TQueuedKind AKind, const std::string& ATarget,
                               const std::string& APlayer, const std::string& ARecord) const {
  // A CR or LF in the player or target would break its head line, so such an entry is refused.
  if (FFolder.empty() || (APlayer + ATarget).find_first_of("\r\n") != std::string::npos)
    return {};
  std::error_code error;
  std::filesystem::create_directories(PathOf(FFolder), error);
  const std::vector<std::string> names = EntryNamesIn(FFolder);
  // The next number follows the highest present: after "00000041.txt" it is 42.
  unsigned long next = names.empty() ? 1 : std::stoul(names.back().substr(0, NumberDigits)) + 1;
  const std::string text = EntryText({{}, AKind, ATarget, APlayer, false, ARecord});
  for (int attempt = 0; attempt < 100; ++attempt, ++next) {
    const std::string file = FFolder + NumberedName(next);
    if (WriteNewFile(file, text)) {
      SyncFolder(FolderOf(file));
      return file;
    }
    // Only EEXIST, the number taken meanwhile, moves on to the next number; any other failure
    // gives up with an empty name, as do 100 numbers all taken.
    if (errno != EEXIST) return {};
  }
  return {};
}

std::vector<TQueued> TRecordQueue::Entries() const {
  std::vector<TQueued> entries;
  for (const std::string& name : EntryNamesIn(FFolder)) {
    const std::optional<std::string> text = ReadWholeFile(FFolder + name);
    if (!text) continue;
    if (auto entry = ParseEntry(FFolder + name, *text)) entries.push_back(std::move(*entry));
  }
  return entries;
}

bool TRecordQueue::MarkTried(const TQueued& AEntry) const {
  TQueued tried = AEntry;
  tried.Tried = true;
  // The whole entry is written again with Tried set, replacing the file in one step.
  return ReplaceFileAtomically(AEntry.File, EntryText(tried));
}

void TRecordQueue::Remove(const TQueued& AEntry) const {
  RemoveFile(AEntry.File);
  SyncFolder(FolderOf(AEntry.File));
}

}  // namespace kometora
