// Reading a stored file of lines (the protocol, a search test's summary)
// together with its pending file: the lines kept there while the file could
// not be written, which the next write appends. Writer and readers take the
// pair by the one rule of UnmergedPendingText.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/UFileUtil.h"

namespace kometora {

// Hands each line of a UTF-8 text to AOnLine (a leading byte order mark
// skipped; CR LF, LF or CR end a line).
template <class TOnLine>
void ForEachTextLine(std::string_view AText, TOnLine&& AOnLine) {
  if (AText.rfind("\xEF\xBB\xBF", 0) == 0) AText.remove_prefix(3);
  std::size_t start = 0;
  while (start < AText.size()) {
    // A plain search: find_first_of asks memchr once per character.
    const auto at = std::find_if(AText.begin() + static_cast<std::ptrdiff_t>(start), AText.end(),
                                 [](char c) { return c == '\r' || c == '\n'; });
    const std::size_t end =
        at == AText.end() ? std::string_view::npos : static_cast<std::size_t>(at - AText.begin());
    if (end == std::string_view::npos) {
      AOnLine(AText.substr(start));
      return;
    }
    AOnLine(AText.substr(start, end - start));
    start = end + (AText.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
}

// Appends the lines of a UTF-8 text file (byte order mark skipped; CR LF, LF
// or CR end a line). A missing or unreadable file leaves AList as it was.
void AppendFileLines(std::vector<std::string>& AList, const std::string& AFileName);
// The same from the text itself.
void AppendTextLines(std::vector<std::string>& AList, std::string_view AText);

// The file's path without ".csv", plus "_ausstehend.txt" (an existing
// pending file in other letter case is taken as it is spelled).
std::string PendingFile(const std::string& ARecordFile);
// The same spelt by AFolderNames, a listing of the file's folder taken once
// for many files, so that reading a ward does not list the folder per player.
std::string PendingFile(const std::string& ARecordFile,
                        const std::vector<std::string>& AFolderNames);

// The pending lines (ending in CR LF, a cut-off last line ended) that the
// file does not hold yet: a write that appended them but could not delete
// the pending file leaves them in both.
std::string UnmergedPendingText(const std::string& AFileText, std::string APending);

// Hands AOnLine each line of AFile, then each line of its pending file that
// the file does not hold yet.
template <class TOnLine>
void ForEachLineWithPending(const std::string& AFile, const std::string& APendingFile,
                            TOnLine&& AOnLine) {
  const std::string text = ReadWholeFile(AFile).value_or("");
  ForEachTextLine(text, AOnLine);
  if (const auto pending = ReadWholeFile(APendingFile))
    ForEachTextLine(UnmergedPendingText(text, *pending), AOnLine);
}

// The lines of AFile followed by those of its pending file that the file
// does not hold yet.
std::vector<std::string> LinesWithPending(const std::string& AFile);
// The same with the pending file's name already known.
std::vector<std::string> LinesWithPending(const std::string& AFile,
                                          const std::string& APendingFile);

}  // namespace kometora
