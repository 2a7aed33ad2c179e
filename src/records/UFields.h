// The fields of the stored lines: separated by ";" as the program writes
// them, or by "," or a tab in a line without ";" as a spreadsheet saves it
// again, and maybe wrapped in double quotes (doubled inside).
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace kometora {

// Cuts lines into their fields, one line at a time. The program's own lines
// hold no quotes: their fields are views into the line, and reading a whole
// file makes no text of its own.
class TFieldCutter {
 public:
  // Valid until the next call, and as long as ALine. Past AUpTo fields the
  // rest of the line is left whole, as one more field.
  const std::vector<std::string_view>& Cut(
      std::string_view ALine, std::size_t AUpTo = std::numeric_limits<std::size_t>::max());

 private:
  std::vector<std::string_view> FFields;
  std::vector<std::string> FUnquoted;
};

// The fields of one line, double quotes removed.
std::vector<std::string> SplitFields(const std::string& ALine);

}  // namespace kometora
