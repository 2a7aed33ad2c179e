// Where a player's protocol and pending file lie, and how the player's name
// becomes a file name that the file system takes.
#include <dirent.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "UIniFile.h"
#include "UProtocol.h"
#include "UTextEncoding.h"
#include "UUserManager.h"

namespace kometora {

namespace {

constexpr std::size_t NameMaxBytes = 255;  // longest file name of the system
const std::string ProtocolExtension = ".csv";
const std::string PendingSuffix = "_ausstehend.txt";
// A stem this long still leaves room for the longer of the two endings.
constexpr std::size_t StemMaxBytes = NameMaxBytes - 15;  // 15: "_ausstehend.txt"
constexpr std::size_t HashChars = 16;

// FNV-1a, 64 bits: stable across versions and machines, unlike std::hash.
std::uint64_t NameHash(std::string_view AText) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : AText) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

// The name folded to lower case, so that players who differ only in letter
// case get the same hash.
std::string FoldedUtf8(const std::string& AName) {
  std::string text;
  for (const char32_t code : IniFoldCase(AName)) AppendUtf8(text, code);
  return text;
}

// The first bytes of AText up to AMax, not cutting a UTF-8 sequence.
std::string CutAtCharacter(const std::string& AText, std::size_t AMax) {
  std::size_t end = AMax;
  while (end > 0 && (static_cast<unsigned char>(AText[end]) & 0xC0) == 0x80) --end;
  return AText.substr(0, end);
}

// A stem too long for the file system becomes a cut of it, "~" and a hash of
// the whole name, so that different long names keep different files.
std::string FittingStem(const std::string& AStem) {
  if (AStem.size() <= StemMaxBytes) return AStem;
  char hash[HashChars + 1];
  std::snprintf(hash, sizeof hash, "%016llx",
                static_cast<unsigned long long>(NameHash(FoldedUtf8(AStem))));
  return CutAtCharacter(AStem, StemMaxBytes - 1 - HashChars) + "~" + hash;
}

// AFolder + AName, or the spelling of an existing entry in AFolder whose name
// matches AName without regard to letter case: the same player's file, kept
// in whatever case it was first written.
std::string ExistingSpelling(const std::string& AFolder, const std::string& AName) {
  struct stat info {};
  if (::lstat((AFolder + AName).c_str(), &info) == 0) return AFolder + AName;
  DIR* folder = ::opendir(AFolder.c_str());
  if (folder == nullptr) return AFolder + AName;
  std::string found;
  while (const dirent* entry = ::readdir(folder)) {
    const std::string_view name = entry->d_name;
    if (IniSameText(name, AName) && (found.empty() || name < found)) found = name;
  }
  ::closedir(folder);
  return AFolder + (found.empty() ? AName : found);
}

}  // namespace

std::string ProtocolFolder() { return GetDataFolder() + "Protokolle/"; }

std::string SafeFileName(const std::string& AName) {
  std::string result = AName;
  for (char& c : result)
    if (std::string_view("\"*/:<>?\\|").find(c) != std::string_view::npos) c = '_';
  for (const char c : result)
    if (static_cast<unsigned char>(c) > ' ') return result;
  return "Spieler";
}

std::string ProtocolFile(const std::string& APlayer) {
  return ExistingSpelling(ProtocolFolder(),
                          FittingStem(SafeFileName(APlayer)) + ProtocolExtension);
}

std::string PendingFile(const std::string& AProtocolFile) {
  std::string base = AProtocolFile;
  if (base.size() >= 4 && base.compare(base.size() - 4, 4, ProtocolExtension) == 0)
    base.resize(base.size() - 4);
  const std::size_t slash = base.find_last_of('/') + 1;
  return ExistingSpelling(base.substr(0, slash), base.substr(slash) + PendingSuffix);
}

}  // namespace kometora
