// Where a player's protocol and pending file lie, and how the player's name
// becomes a file name that the file system takes.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "platform/UFileNames.h"
#include "platform/UFileUtil.h"
#include "base/UIniFile.h"
#include "protocol/UProtocol.h"
#include "base/UTextEncoding.h"
#include "players/UUserManager.h"

namespace kometora {

namespace {

const std::string ProtocolExtension = ".csv";
const std::string PendingSuffix = "_ausstehend.txt";
// A stem this long still leaves room for the longer of the two endings.
constexpr std::size_t StemMaxBytes = FileNameMaxBytes - 15;  // 15: "_ausstehend.txt"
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

// UTF-16 units of UTF-8 text: two for a character beyond the BMP.
std::size_t Utf16Units(const std::string& AText) {
  std::size_t units = 0;
  for (const char c : AText) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) != 0x80) ++units;  // a character starts
    if ((byte & 0xF8) == 0xF0) ++units;  // four bytes: a surrogate pair
  }
  return units;
}

// The first bytes of AText up to AMaxBytes and AMaxUnits UTF-16 units, not
// cutting a UTF-8 sequence.
std::string CutAtCharacter(const std::string& AText, std::size_t AMaxBytes,
                           std::size_t AMaxUnits) {
  std::size_t end = std::min(AMaxBytes, AText.size());
  while (end > 0 && end < AText.size() &&
         (static_cast<unsigned char>(AText[end]) & 0xC0) == 0x80)
    --end;
  while (end > 0 && Utf16Units(AText.substr(0, end)) > AMaxUnits) {
    --end;
    while (end > 0 && (static_cast<unsigned char>(AText[end]) & 0xC0) == 0x80) --end;
  }
  return AText.substr(0, end);
}

// How many UTF-16 units the stem may have in AFolder: on Windows the whole
// path of the pending file must stay within what programs open.
std::size_t StemMaxUnits(const std::string& AFolder, TFileNameRules ARules) {
  if (ARules == TFileNameRules::fnPosix) return StemMaxBytes;  // bytes are the limit
  const std::size_t taken = Utf16Units(AFolder) + PendingSuffix.size();
  return taken + HashChars + 2 < WindowsPathMaxUnits ? WindowsPathMaxUnits - taken
                                                     : HashChars + 2;
}

// A stem too long for the file system becomes a cut of it, "~" and a hash of
// the whole name, so that different long names keep different files.
std::string FittingStem(const std::string& AStem, std::size_t AMaxUnits) {
  if (AStem.size() <= StemMaxBytes && Utf16Units(AStem) <= AMaxUnits) return AStem;
  char hash[HashChars + 1];
  std::snprintf(hash, sizeof hash, "%016llx",
                static_cast<unsigned long long>(NameHash(FoldedUtf8(AStem))));
  return CutAtCharacter(AStem, StemMaxBytes - 1 - HashChars, AMaxUnits - 1 - HashChars) +
         "~" + hash;
}

// AFolder + AName, or the spelling of an existing entry in AFolder whose name
// matches AName without regard to letter case: the same player's file, kept
// in whatever case it was first written.
// The same among the names of a listing already taken.
std::string SpellingAmong(const std::string& AFolder, const std::string& AName,
                          const std::vector<std::string>& ANames) {
  std::string found;
  for (const std::string& name : ANames) {
    if (name == AName) return AFolder + AName;
    if (IniSameText(name, AName) && (found.empty() || name < found)) found = name;
  }
  return AFolder + (found.empty() ? AName : found);
}

std::string ExistingSpelling(const std::string& AFolder, const std::string& AName) {
  if (EntryExists(AFolder + AName)) return AFolder + AName;
  return SpellingAmong(AFolder, AName, EntryNames(AFolder));
}

// ---- names that Windows refuses or changes ---------------------------------
//
// On Windows a name is escaped where the system would refuse it or open
// something else, with "%" as in URLs:
//   - "%" itself becomes "%25", and a control character (below U+0020),
//     which Windows refuses, "%" and its two hex digits;
//   - a device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9, also with a
//     superscript digit, CONIN$, CONOUT$; any case) before the first dot,
//     blanks after it ignored, gets a "%" right after it: "CON%", "nul%.x"
//     (Windows opens the device for "CON.csv").
// Every "%" of the escapes is followed by two hex digits and the device
// mark's by ".", a blank or nothing, so the name can always be read back:
// two names never share a file unless the nine characters above or letter
// case (which names one player) already join them. A name ending in a dot
// or a blank needs nothing: Windows drops those only at the end of a file
// name, and ".csv" or "_ausstehend.txt" always follows the player's name.

const char* const DeviceNames[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
const char* const NumberedDevices[] = {"COM", "LPT"};
const char* const DeviceDigits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9",
                                    "\u00B9", "\u00B2", "\u00B3"};

bool SameAscii(std::string_view A, std::string_view B) {
  return A.size() == B.size() &&
         std::equal(A.begin(), A.end(), B.begin(), [](char a, char b) {
           return std::toupper(static_cast<unsigned char>(a)) ==
                  std::toupper(static_cast<unsigned char>(b));
         });
}

bool IsDeviceName(std::string_view ABase) {
  for (const char* device : DeviceNames)
    if (SameAscii(ABase, device)) return true;
  for (const char* prefix : NumberedDevices)
    for (const char* digit : DeviceDigits)
      if (SameAscii(ABase, std::string(prefix) + digit)) return true;
  return false;
}

// Where the device mark goes, or npos: after the name before the first dot
// when that name, without blanks at its end, is a device's.
std::size_t DeviceMarkAt(const std::string& AName) {
  std::size_t end = std::min(AName.find('.'), AName.size());
  while (end > 0 && AName[end - 1] == ' ') --end;
  return IsDeviceName(std::string_view(AName).substr(0, end)) ? end : std::string::npos;
}

std::string Escaped(char AByte) {
  char text[4];
  std::snprintf(text, sizeof text, "%%%02X", static_cast<unsigned char>(AByte));
  return text;
}

std::string EscapedForWindows(const std::string& AName) {
  const std::size_t mark = DeviceMarkAt(AName);
  std::string result;
  for (std::size_t i = 0; i < AName.size(); ++i) {
    if (i == mark) result += '%';
    const char c = AName[i];
    const bool control = static_cast<unsigned char>(c) < 0x20;
    result += (c == '%' || control) ? Escaped(c) : std::string(1, c);
  }
  if (mark == AName.size()) result += '%';
  return result;
}

}  // namespace

std::string ProtocolFolder() { return GetDataFolder() + "Protokolle/"; }

std::string SafeFileName(const std::string& AName) {
  return SafeFileName(AName, SystemFileNameRules());
}

std::string SafeFileName(const std::string& AName, TFileNameRules ARules) {
  std::string result = AName;
  for (char& c : result)
    if (std::string_view("\"*/:<>?\\|").find(c) != std::string_view::npos) c = '_';
  if (std::all_of(result.begin(), result.end(),
                  [](char c) { return static_cast<unsigned char>(c) <= ' '; }))
    return "Spieler";
  return ARules == TFileNameRules::fnWindows ? EscapedForWindows(result) : result;
}

std::string ProtocolStem(const std::string& AFolder, const std::string& APlayer,
                         TFileNameRules ARules) {
  return FittingStem(SafeFileName(APlayer, ARules), StemMaxUnits(AFolder, ARules));
}

namespace {

// The folder of the protocol file and the pending file's name in it.
std::pair<std::string, std::string> PendingName(const std::string& AProtocolFile) {
  std::string base = AProtocolFile;
  if (base.size() >= 4 && base.compare(base.size() - 4, 4, ProtocolExtension) == 0)
    base.resize(base.size() - 4);
  const std::size_t slash = base.find_last_of('/') + 1;
  return {base.substr(0, slash), base.substr(slash) + PendingSuffix};
}

}  // namespace

std::string ProtocolFile(const std::string& APlayer) {
  return ProtocolFile(ProtocolFolder(), APlayer);
}

std::string ProtocolFile(const std::string& AFolder, const std::string& APlayer) {
  return ExistingSpelling(
      AFolder, ProtocolStem(AFolder, APlayer, SystemFileNameRules()) + ProtocolExtension);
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

std::string PendingFile(const std::string& AProtocolFile) {
  const auto [folder, name] = PendingName(AProtocolFile);
  return ExistingSpelling(folder, name);
}

std::string PendingFile(const std::string& AProtocolFile,
                        const std::vector<std::string>& AFolderNames) {
  const auto [folder, name] = PendingName(AProtocolFile);
  return SpellingAmong(folder, name, AFolderNames);
}

}  // namespace kometora
