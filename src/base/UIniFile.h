// An INI file read and written the way the Windows profile functions do it:
// nothing is cached, every read goes to the file and every write replaces the
// file at once (atomically, under an advisory lock shared by all copies of
// the program). Section and key names match without regard to letter case.
//
// A value wrapped in one pair of double or single quotes reads without them,
// as the profile functions read it; writing stores values as they are.
//
// Files of other programs are read in their own encoding: UTF-16 LE with
// byte-order mark, UTF-8 (with or without mark) and Windows-1252; a file keeps
// its encoding when written, a new file is written as UTF-8. All strings
// passed in and out are UTF-8.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kometora {

// A write the file system refused, or a name or value that cannot be stored.
class EIniWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TIniFile {
 public:
  explicit TIniFile(std::string AFileName);

  const std::string& FileName() const { return FFileName; }

  std::string ReadString(const std::string& ASection, const std::string& AKey,
                         const std::string& ADefault) const;
  // Raises EIniWriteError.
  void WriteString(const std::string& ASection, const std::string& AKey,
                   const std::string& AValue);

  // Section names in file order (a name that occurs twice is listed once).
  std::vector<std::string> ReadSections() const;
  // The keys of a section in file order.
  std::vector<std::string> ReadSection(const std::string& ASection) const;
  // Keys and values of a section in file order, read in one pass; a key that
  // occurs twice counts with its first value, as ReadString reads it.
  std::vector<std::pair<std::string, std::string>> ReadSectionValues(
      const std::string& ASection) const;

  // Raise EIniWriteError when the file cannot be rewritten.
  void EraseSection(const std::string& ASection);
  void DeleteKey(const std::string& ASection, const std::string& AKey);

 private:
  std::string FFileName;
};

// Case-insensitive comparison of UTF-8 texts as the INI layer matches names
// (full Unicode simple case folding, not only A to Z).
bool IniSameText(std::string_view A, std::string_view B);
// The text folded to lower case, for sorting and suffix tests.
std::u32string IniFoldCase(std::string_view AText);

}  // namespace kometora
