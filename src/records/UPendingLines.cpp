/*
 * Reads a record file together with its pending file and works out which pending lines the file
 * does not hold yet. The pending file's name comes from PendingFileName and is spelt like an
 * existing entry of its folder. UnmergedPendingText is the one rule: pending lines whose exact
 * text, line end included, is a line of the file are dropped.
 */
#include "records/UPendingLines.h"

#include <unordered_set>
#include <utility>

#include "records/UDataLayout.h"

namespace kometora {

namespace {

const std::string LineEnd = "\r\n";

// The folder of the record file and the pending file's name in it.
std::pair<std::string, std::string> PendingName(const std::string& ARecordFile) {
  const std::string pending = PendingFileName(ARecordFile);
  // Without a slash, npos + 1 wraps to 0, so a bare name gives an empty folder.
  const std::size_t slash = pending.find_last_of('/') + 1;
  return {pending.substr(0, slash), pending.substr(slash)};
}

}  // namespace

void AppendTextLines(std::vector<std::string>& AList, std::string_view AText) {
  ForEachTextLine(AText, [&](std::string_view ALine) { AList.emplace_back(ALine); });
}

void AppendFileLines(std::vector<std::string>& AList, const std::string& AFileName) {
  if (const auto bytes = ReadWholeFile(AFileName))
    AppendTextLines(AList, *bytes);
}

std::string PendingFile(const std::string& ARecordFile) {
  const auto [folder, name] = PendingName(ARecordFile);
  return ExistingSpelling(folder, name);
}

std::string PendingFile(const std::string& ARecordFile,
                        const std::vector<std::string>& AFolderNames) {
  const auto [folder, name] = PendingName(ARecordFile);
  return SpellingAmong(folder, name, AFolderNames);
}

std::string UnmergedPendingText(const std::string& AFileText, std::string APending) {
  // The cut-off last line gets CR LF so that it can match the same line in the file and is not
  // glued to later text.
  if (!APending.empty() && APending.back() != '\n') APending += LineEnd;  // a cut-off last line
  if (APending.empty() || AFileText.empty()) return APending;
  std::unordered_set<std::string_view> merged;
  const std::string_view all(AFileText);
  for (std::size_t start = 0, end; start < all.size(); start = end + 1) {
    end = all.find('\n', start);
    if (end == std::string_view::npos) end = all.size();
    // Each line is kept with its "\n", so "a\r\n" matches only a pending "a\r\n".
    merged.insert(all.substr(start, end - start + 1));
  }
  std::string kept;
  for (std::size_t start = 0, end; start < APending.size(); start = end + 1) {
    end = APending.find('\n', start);
    // APending ends in "\n" here, so the search always finds a line end.
    const std::string_view line = std::string_view(APending).substr(start, end - start + 1);
    if (!merged.count(line)) kept += line;
  }
  return kept;
}

// Pending lines that a crash left in the file too are read once, as the
// next write will merge them.
std::vector<std::string> LinesWithPending(const std::string& AFile) {
  return LinesWithPending(AFile, PendingFile(AFile));
}

std::vector<std::string> LinesWithPending(const std::string& AFile,
                                          const std::string& APendingFile) {
  std::vector<std::string> lines;
  ForEachLineWithPending(AFile, APendingFile,
                         [&](std::string_view ALine) { lines.emplace_back(ALine); });
  return lines;
}

}  // namespace kometora
