/*
 * Keeps the file name given at construction. The read and write methods here ignore their key
 * arguments and do not use that name.
 */
#include "UIniFile.h"

namespace kometora {

TIniFile::TIniFile(std::string AFileName) : FFileName(std::move(AFileName)) {}

std::string TIniFile::ReadString(const std::string&, const std::string&,
                                 const std::string& ADefault) const {
  return ADefault;
}
void TIniFile::WriteString(const std::string&, const std::string&, const std::string&) {
  throw EIniWriteError("not yet");
}
std::vector<std::string> TIniFile::ReadSections() const { return {}; }
std::vector<std::string> TIniFile::ReadSection(const std::string&) const { return {}; }
void TIniFile::EraseSection(const std::string&) { throw EIniWriteError("not yet"); }
void TIniFile::DeleteKey(const std::string&, const std::string&) {}
bool IniSameText(const std::string& A, const std::string& B) { return A == B; }
std::u32string IniFoldCase(const std::string&) { return {}; }

}  // namespace kometora
