#include "base/UIniFile.h"

#include <cerrno>
#include <cstring>
#include <string_view>
#include <unordered_set>

#include "platform/UFileUtil.h"
#include "platform/UTextLocale.h"
#include "platform/UShareLock.h"
#include "base/UTextEncoding.h"

namespace kometora {

namespace {

enum class TIniEncoding { ieUtf8, ieUtf8Bom, ieUtf16Le, ieAnsi };

const std::string Utf8Bom = "\xEF\xBB\xBF";
const std::string Utf16LeBom = "\xFF\xFE";

// The file as lines of UTF-8 text, with what is needed to write it back in
// its own encoding and line ends.
struct TIniDocument {
  TIniEncoding Encoding = TIniEncoding::ieUtf8;
  std::string LineEnd = "\n";
  std::vector<std::string> Lines;
};

// Calls ALine for every line; a line ends at CR LF, LF or a lone CR.
template <class TLine>
void ForEachLine(std::string_view AText, TLine ALine) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < AText.size(); ++i) {
    if (AText[i] != '\r' && AText[i] != '\n') continue;
    const bool crlf = AText[i] == '\r' && i + 1 < AText.size() && AText[i + 1] == '\n';
    ALine(AText.substr(start, i - start), AText.substr(i, crlf ? 2 : 1));
    if (crlf) ++i;
    start = i + 1;
  }
  if (start < AText.size()) ALine(AText.substr(start), std::string_view());
}

// The file's text as UTF-8, and the encoding it came in.
std::string DecodeText(std::string ABytes, TIniEncoding& AEncoding) {
  AEncoding = TIniEncoding::ieUtf8;
  if (ABytes.compare(0, 2, Utf16LeBom) == 0) {
    AEncoding = TIniEncoding::ieUtf16Le;
    return Utf16LeToUtf8(ABytes.substr(2));
  }
  if (ABytes.compare(0, 3, Utf8Bom) == 0) {
    AEncoding = TIniEncoding::ieUtf8Bom;
    return LenientUtf8(ABytes.substr(3));
  }
  if (IsValidUtf8(ABytes)) return ABytes;
  AEncoding = TIniEncoding::ieAnsi;
  return LenientUtf8(ABytes);
}

TIniDocument Decode(const std::string& ABytes) {
  TIniDocument doc;
  bool lineEndSeen = false;
  ForEachLine(DecodeText(ABytes, doc.Encoding),
              [&](std::string_view ALine, std::string_view ALineEnd) {
                if (!lineEndSeen && !ALineEnd.empty()) doc.LineEnd = ALineEnd;
                lineEndSeen = lineEndSeen || !ALineEnd.empty();
                doc.Lines.emplace_back(ALine);
              });
  return doc;
}

std::string JoinLines(const TIniDocument& ADoc) {
  std::string text;
  for (const std::string& line : ADoc.Lines) text += line + ADoc.LineEnd;
  return text;
}

bool ReadsBackAs(const std::string& ABytes, const std::string& AText) {
  TIniEncoding encoding;
  return DecodeText(ABytes, encoding) == AText;
}

// A file keeps its encoding unless its bytes would read back as other text:
// an ANSI file that now holds a character without a Windows-1252 form, or
// whose bytes happen to form UTF-8 or start like a byte-order mark, is
// written as UTF-8; UTF-8 text that starts with a byte-order mark character
// gets a real mark before it.
std::string Encode(const TIniDocument& ADoc) {
  const std::string text = JoinLines(ADoc);
  switch (ADoc.Encoding) {
    case TIniEncoding::ieUtf16Le: return Utf16LeBom + Utf8ToUtf16Le(text);
    case TIniEncoding::ieUtf8Bom: return Utf8Bom + text;
    case TIniEncoding::ieAnsi: {
      std::string bytes;
      if (Utf8ToCp1252(text, bytes) && ReadsBackAs(bytes, text)) return bytes;
      break;
    }
    case TIniEncoding::ieUtf8: break;
  }
  return ReadsBackAs(text, text) ? text : Utf8Bom + text;
}

std::string_view Trim(std::string_view AText) {
  const auto first = AText.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return AText.substr(first, AText.find_last_not_of(" \t") - first + 1);
}

// A section line: the name is everything between the first "[" and the last
// "]", so that names holding "]" or "=" survive.
bool SectionName(std::string_view ALine, std::string_view& AName) {
  const auto first = ALine.find_first_not_of(" \t");
  if (first == std::string_view::npos || ALine[first] != '[') return false;
  const auto last = ALine.rfind(']');
  if (last == std::string_view::npos || last <= first) {
    AName = ALine.substr(first + 1);
    AName = AName.substr(0, AName.find_last_not_of(" \t") + 1);
  } else {
    AName = ALine.substr(first + 1, last - first - 1);
  }
  return true;
}

// Windows drops one pair of matching quotes around a value when reading, and
// hand-edited files rely on it ("Minuten=\"20\""); a lone quote stays.
std::string_view Unquoted(std::string_view AValue) {
  if (AValue.size() >= 2 && (AValue.front() == '"' || AValue.front() == '\'') &&
      AValue.back() == AValue.front())
    return AValue.substr(1, AValue.size() - 2);
  return AValue;
}

bool KeyValue(std::string_view ALine, std::string_view& AKey, std::string_view& AValue) {
  const auto first = ALine.find_first_not_of(" \t");
  if (first == std::string_view::npos || std::strchr(";#[", ALine[first]) != nullptr)
    return false;
  const auto equals = ALine.find('=', first);
  if (equals == std::string_view::npos) return false;
  AKey = Trim(ALine.substr(first, equals - first));
  AValue = Trim(ALine.substr(equals + 1));
  return !AKey.empty();
}

// Calls AVisit(index, key, value) for every key line inside a section named
// ASection (any occurrence); stops when AVisit answers false.
template <class TVisit>
void ForEachKey(const TIniDocument& ADoc, std::string_view ASection, TVisit AVisit) {
  bool inside = false;
  std::string_view name, key, value;
  for (std::size_t i = 0; i < ADoc.Lines.size(); ++i) {
    if (SectionName(ADoc.Lines[i], name)) {
      inside = IniSameText(name, ASection);
    } else if (inside && KeyValue(ADoc.Lines[i], key, value)) {
      if (!AVisit(i, key, value)) return;
    }
  }
}

// The line after the last non-blank line of the first section ASection, or
// npos when the file has no such section.
std::size_t InsertPosition(const TIniDocument& ADoc, const std::string& ASection) {
  std::size_t position = std::string::npos;
  std::string_view name;
  for (std::size_t i = 0; i < ADoc.Lines.size(); ++i) {
    if (SectionName(ADoc.Lines[i], name)) {
      if (position != std::string::npos) return position;
      if (IniSameText(name, ASection)) position = i + 1;
    } else if (position != std::string::npos && !Trim(ADoc.Lines[i]).empty()) {
      position = i + 1;
    }
  }
  return position;
}

// The file's text for reading; a missing or unreadable file reads as empty.
std::string LoadText(const std::string& AFileName) {
  auto bytes = ReadWholeFile(AFileName);
  TIniEncoding encoding;
  return bytes ? DecodeText(std::move(*bytes), encoding) : std::string();
}

// Reading walks the text itself, without splitting it into strings first.
template <class TVisit>
void ScanKeys(std::string_view AText, std::string_view ASection, TVisit AVisit) {
  bool inside = false, done = false;
  std::string_view name, key, value;
  ForEachLine(AText, [&](std::string_view ALine, std::string_view) {
    if (done) return;
    if (SectionName(ALine, name)) {
      inside = IniSameText(name, ASection);
    } else if (inside && KeyValue(ALine, key, value)) {
      done = !AVisit(key, value);
    }
  });
}

// Names seen so far, without regard to case: the first spelling counts.
class TFoldedNames {
 public:
  // True when the name was not seen before.
  bool Add(std::string_view AName) { return FSeen.insert(IniFoldCase(AName)).second; }

 private:
  std::unordered_set<std::u32string> FSeen;
};

std::string Refusal(const std::string& AFileName, const std::string& AWhy) {
  return AFileName + ": " + AWhy;
}

bool HasLineBreak(const std::string& AText) {
  return AText.find_first_of("\r\n") != std::string::npos;
}

void CheckSection(const std::string& AFileName, const std::string& ASection) {
  if (HasLineBreak(ASection))
    throw EIniWriteError(Refusal(AFileName, "section name holds a line break"));
}

// A key must read back as itself: no line break or "=", no surrounding
// blanks, and no first character that makes the line a comment or section.
void CheckKey(const std::string& AFileName, const std::string& AKey) {
  if (AKey.empty() || HasLineBreak(AKey) || AKey.find('=') != std::string::npos ||
      Trim(AKey) != AKey || std::strchr(";#[", AKey[0]) != nullptr)
    throw EIniWriteError(Refusal(AFileName, "key name cannot be stored"));
}

// Read, change and write back under the folder lock, so that two copies of
// the program never lose each other's writes. AChange answers whether it
// changed anything.
template <class TChange>
void Modify(const std::string& AFileName, TChange AChange) {
  const TShareLock lock(FolderOf(AFileName));
  if (!lock.Locked()) throw EIniWriteError(Refusal(AFileName, "folder cannot be locked"));
  const auto bytes = ReadWholeFile(AFileName);
  if (!bytes && errno != ENOENT)
    throw EIniWriteError(Refusal(AFileName, std::strerror(errno)));
  TIniDocument doc = bytes ? Decode(*bytes) : TIniDocument{};
  if (!AChange(doc)) return;
  if (!ReplaceFileAtomically(AFileName, Encode(doc)))
    throw EIniWriteError(Refusal(AFileName, std::strerror(errno)));
}

}  // namespace

std::u32string IniFoldCase(std::string_view AText) {
  std::u32string folded;
  folded.reserve(AText.size());
  const std::string text(AText);
  for (std::size_t pos = 0; pos < text.size();) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x80) {  // ASCII folds by itself
      folded += static_cast<char32_t>(byte >= 'A' && byte <= 'Z' ? byte + 32 : byte);
      ++pos;
      continue;
    }
    const char32_t code = NextCodePoint(text, pos);
    folded += LowerCaseOf(code);
  }
  return folded;
}

// Names are mostly ASCII: those compare byte by byte, the rest through the
// full case folding.
bool IniSameText(std::string_view A, std::string_view B) {
  const auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; };
  std::size_t i = 0;
  for (; i < A.size() && i < B.size(); ++i) {
    const auto a = static_cast<unsigned char>(A[i]), b = static_cast<unsigned char>(B[i]);
    if (a >= 0x80 || b >= 0x80) return IniFoldCase(A) == IniFoldCase(B);
    if (lower(a) != lower(b)) return false;
  }
  return A.size() == B.size();
}

TIniFile::TIniFile(std::string AFileName) : FFileName(std::move(AFileName)) {}

std::string TIniFile::ReadString(const std::string& ASection, const std::string& AKey,
                                 const std::string& ADefault) const {
  std::string result = ADefault;
  ScanKeys(LoadText(FFileName), ASection, [&](std::string_view AFoundKey, std::string_view AValue) {
    if (!IniSameText(AFoundKey, AKey)) return true;
    result = Unquoted(AValue);
    return false;
  });
  return result;
}

void TIniFile::WriteString(const std::string& ASection, const std::string& AKey,
                           const std::string& AValue) {
  // Text that is not UTF-8 is taken as Windows-1252, as when reading.
  const std::string section = LenientUtf8(ASection);
  const std::string key = LenientUtf8(AKey);
  const std::string value = LenientUtf8(AValue);
  CheckSection(FFileName, section);
  CheckKey(FFileName, key);
  if (HasLineBreak(value)) throw EIniWriteError(Refusal(FFileName, "value holds a line break"));
  Modify(FFileName, [&](TIniDocument& ADoc) {
    bool replaced = false;
    ForEachKey(ADoc, section,
               [&](std::size_t AIndex, std::string_view AFoundKey, std::string_view) {
                 if (!IniSameText(AFoundKey, key)) return true;
                 ADoc.Lines[AIndex] = std::string(AFoundKey) + "=" + value;
                 replaced = true;
                 return false;
               });
    if (replaced) return true;
    const std::size_t at = InsertPosition(ADoc, section);
    if (at == std::string::npos) {
      ADoc.Lines.push_back("[" + section + "]");
      ADoc.Lines.push_back(key + "=" + value);
    } else {
      ADoc.Lines.insert(ADoc.Lines.begin() + static_cast<std::ptrdiff_t>(at), key + "=" + value);
    }
    return true;
  });
}

std::vector<std::string> TIniFile::ReadSections() const {
  std::vector<std::string> names;
  TFoldedNames known;
  std::string_view name;
  ForEachLine(LoadText(FFileName), [&](std::string_view ALine, std::string_view) {
    if (SectionName(ALine, name) && known.Add(name)) names.emplace_back(name);
  });
  return names;
}

std::vector<std::string> TIniFile::ReadSection(const std::string& ASection) const {
  std::vector<std::string> keys;
  for (auto& [key, value] : ReadSectionValues(ASection)) keys.push_back(std::move(key));
  return keys;
}

std::vector<std::pair<std::string, std::string>> TIniFile::ReadSectionValues(
    const std::string& ASection) const {
  std::vector<std::pair<std::string, std::string>> values;
  TFoldedNames known;
  ScanKeys(LoadText(FFileName), ASection, [&](std::string_view AKey, std::string_view AValue) {
    if (known.Add(AKey)) values.emplace_back(AKey, Unquoted(AValue));
    return true;
  });
  return values;
}

void TIniFile::EraseSection(const std::string& ASection) {
  CheckSection(FFileName, ASection);
  Modify(FFileName, [&](TIniDocument& ADoc) {
    std::vector<std::string> kept;
    bool inside = false;
    std::string_view name;
    for (const std::string& line : ADoc.Lines) {
      if (SectionName(line, name)) inside = IniSameText(name, ASection);
      if (!inside) kept.push_back(line);
    }
    const bool changed = kept.size() != ADoc.Lines.size();
    ADoc.Lines = std::move(kept);
    return changed;
  });
}

void TIniFile::DeleteKey(const std::string& ASection, const std::string& AKey) {
  Modify(FFileName, [&](TIniDocument& ADoc) {
    std::vector<std::size_t> found;
    ForEachKey(ADoc, ASection,
               [&](std::size_t AIndex, std::string_view AFoundKey, std::string_view) {
                 if (IniSameText(AFoundKey, AKey)) found.push_back(AIndex);
                 return true;
               });
    for (auto it = found.rbegin(); it != found.rend(); ++it)
      ADoc.Lines.erase(ADoc.Lines.begin() + static_cast<std::ptrdiff_t>(*it));
    return !found.empty();
  });
}

}  // namespace kometora
