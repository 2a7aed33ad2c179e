/*
 * Builds the paths of the data folder's files and folders from the DataNames table. It also finds
 * the spelling under which a name already exists in a folder, ignoring letter case.
 */
#include "records/UDataLayout.h"

#include <iterator>

#include "base/UIniFile.h"
#include "platform/UFileUtil.h"
#include "platform/ULocalTime.h"

namespace kometora {

namespace {

// Returns true only when every row i carries the name whose enum value is i; otherwise the
// static_assert stops the build.
constexpr bool RowsInNameOrder() {
  for (std::size_t i = 0; i < std::size(DataNames); ++i)
    if (static_cast<std::size_t>(DataNames[i].Name) != i) return false;
  return true;
}
static_assert(RowsInNameOrder(), "one row per name, in the enum's order");

constexpr const char* DetailStamp = "%Y-%m-%d_%H-%M-%S";  // strftime, local time

std::string Text(TDataName AName) { return std::string(DataNameText(AName)); }

}  // namespace

std::string InDataFolder(const std::string& ADataFolder, TDataName AName) {
  return ADataFolder + Text(AName);
}

std::string FolderEntry(const std::string& ADataFolder, TDataName AFolder) {
  std::string path = InDataFolder(ADataFolder, AFolder);
  // The trailing slash of a folder name is dropped, so the path names the folder entry itself.
  if (!path.empty() && path.back() == '/') path.pop_back();
  return path;
}

std::string RecordFile(const std::string& AFolder, const std::string& AStem) {
  return AFolder + AStem + Text(TDataName::dnRecordExtension);
}

std::string PendingFileName(const std::string& ARecordFile) {
  const std::string extension = Text(TDataName::dnRecordExtension);
  std::string stem = ARecordFile;
  // The record extension is cut only when the name ends with it; otherwise the pending ending is
  // added to the whole name.
  if (stem.size() >= extension.size() &&
      stem.compare(stem.size() - extension.size(), extension.size(), extension) == 0)
    stem.resize(stem.size() - extension.size());
  return stem + Text(TDataName::dnPendingEnding);
}

std::string DetailFileName(std::chrono::system_clock::time_point AStarted, int ANumber) {
  // Number 1 gets no suffix and number 2 gets "_2", so the first test within a second keeps the
  // plain stamp.
  const std::string number = ANumber > 1 ? "_" + std::to_string(ANumber) : "";
  return FormatLocalTime(AStarted, DetailStamp) + number + Text(TDataName::dnRecordExtension);
}

std::string SpellingAmong(const std::string& AFolder, const std::string& AName,
                          const std::vector<std::string>& ANames) {
  std::string found;
  for (const std::string& name : ANames) {
    // An exact match wins at once. Among names that differ only in case, the smallest by byte
    // order is taken, so the order of the listing does not matter; with no match, AName stands as
    // given.
    if (name == AName) return AFolder + AName;
    if (IniSameText(name, AName) && (found.empty() || name < found)) found = name;
  }
  return AFolder + (found.empty() ? AName : found);
}

std::string ExistingSpelling(const std::string& AFolder, const std::string& AName) {
  if (EntryExists(AFolder + AName)) return AFolder + AName;
  return SpellingAmong(AFolder, AName, EntryNames(AFolder));
}

std::string SpreadsheetLockOf(const std::string& AFile) {
  // Without a slash, find_last_of gives npos, and npos + 1 is 0.
  const std::size_t slash = AFile.find_last_of('/') + 1;  // 0 without a folder
  return AFile.substr(0, slash) + ".~lock." + AFile.substr(slash) + "#";
}

std::string SpellingInFolder(const std::string& AFile) {
  const std::size_t cut = AFile.find_last_of('/') + 1;  // 0 without a folder
  return ExistingSpelling(AFile.substr(0, cut), AFile.substr(cut));
}

std::string SpellingInFolder(const std::string& AFile,
                             const std::vector<std::string>& AFolderNames) {
  const std::size_t cut = AFile.find_last_of('/') + 1;
  return SpellingAmong(AFile.substr(0, cut), AFile.substr(cut), AFolderNames);
}

}  // namespace kometora
