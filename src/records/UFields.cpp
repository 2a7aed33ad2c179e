#include "records/UFields.h"

namespace kometora {

namespace {

// The program writes ";"; a spreadsheet that saved the file again may have
// used "," or a tab instead.
char FieldSeparator(std::string_view ALine) {
  if (ALine.find(';') != std::string_view::npos) return ';';
  if (ALine.find('\t') != std::string_view::npos) return '\t';
  return ',';
}

// The fields of a line that a spreadsheet wrapped in double quotes,
// doubling quotes inside.
std::vector<std::string> SplitQuoted(std::string_view ALine, char ASeparator) {
  std::vector<std::string> fields(1);
  bool quoted = false, atStart = true;
  for (std::size_t i = 0; i < ALine.size(); ++i) {
    const char c = ALine[i];
    if (quoted && c == '"' && i + 1 < ALine.size() && ALine[i + 1] == '"') {
      fields.back() += '"';
      ++i;
    } else if (c == '"' && (quoted || atStart)) {
      quoted = !quoted;
    } else if (c == ASeparator && !quoted) {
      fields.emplace_back();
      atStart = true;
      continue;
    } else {
      fields.back() += c;
    }
    atStart = false;
  }
  return fields;
}

}  // namespace

const std::vector<std::string_view>& TFieldCutter::Cut(std::string_view ALine,
                                                    std::size_t AUpTo) {
  const char separator = FieldSeparator(ALine);
  FFields.clear();
  if (ALine.find('"') != std::string_view::npos) {
    FUnquoted = SplitQuoted(ALine, separator);
    FFields.assign(FUnquoted.begin(), FUnquoted.end());
    return FFields;
  }
  // A plain loop: a search per field costs more than the short fields.
  std::size_t start = 0;
  for (std::size_t i = 0; i < ALine.size(); ++i) {
    if (ALine[i] != separator) continue;
    FFields.push_back(ALine.substr(start, i - start));
    start = i + 1;
    if (FFields.size() == AUpTo) break;
  }
  FFields.push_back(ALine.substr(start));
  return FFields;
}

std::vector<std::string> SplitFields(const std::string& ALine) {
  TFieldCutter cutter;
  const std::vector<std::string_view>& fields = cutter.Cut(ALine);
  return {fields.begin(), fields.end()};
}

}  // namespace kometora
