/*
 * Converts text between UTF-8 and the UTF-16 LE and Windows-1252 byte forms. Utf8SequenceLength
 * checks one strict UTF-8 sequence. NextCodePoint builds on it and falls back to Windows-1252 for
 * any byte that does not start a valid sequence, so Utf8ToUtf16Le and LenientUtf8 accept any bytes
 * without failing. Every conversion that yields UTF-8 writes through AppendUtf8. Only IsValidUtf8
 * and Utf8ToCp1252 can report failure.
 */
#include "base/UTextEncoding.h"

#include <array>

namespace kometora {

namespace {

// Windows-1252 bytes 0x80..0x9F; the five bytes without a character map to
// the C1 control of the same number, as Windows itself converts them.
constexpr std::array<char32_t, 32> Cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t Cp1252ToCode(unsigned char AByte) {
  // Only bytes 0x80..0x9F differ from Latin-1, and the table is indexed by the byte minus 0x80;
  // for example, 0x85 reads entry 5. Every other byte is its own code point.
  if (AByte >= 0x80 && AByte <= 0x9F) return Cp1252High[AByte - 0x80];
  return AByte;
}

bool Cp1252FromCode(char32_t ACode, unsigned char& AByte) {
  // Codes below 0x80 and codes 0xA0..0xFF are their own byte. Codes 0x80..0x9F fall through to the
  // table search, so only those C1 controls that appear in the table come back.
  if (ACode < 0x80 || (ACode >= 0xA0 && ACode <= 0xFF)) {
    AByte = static_cast<unsigned char>(ACode);
    return true;
  }
  for (std::size_t i = 0; i < Cp1252High.size(); ++i) {
    if (Cp1252High[i] == ACode) {
      // The table index plus 0x80 gives the byte, undoing Cp1252ToCode.
      AByte = static_cast<unsigned char>(0x80 + i);
      return true;
    }
  }
  // This code has no Windows-1252 byte, and AByte is left untouched.
  return false;
}

// Length of the valid UTF-8 sequence at APos, 0 when there is none.
std::size_t Utf8SequenceLength(const std::string& AText, std::size_t APos,
                               char32_t& ACode) {
  const auto byte = [&](std::size_t i) {
    return static_cast<unsigned char>(AText[APos + i]);
  };
  const unsigned char lead = byte(0);
  std::size_t length;
  if (lead < 0x80) {
    ACode = lead;
    return 1;
  }
  // Leads 0xC0, 0xC1, 0xF5 and above, and stray continuation bytes are rejected here. The lead's
  // payload bits seed ACode.
  if (lead >= 0xC2 && lead <= 0xDF) length = 2, ACode = lead & 0x1F;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3, ACode = lead & 0x0F;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4, ACode = lead & 0x07;
  else return 0;
  // A sequence cut off by the end of the text is invalid. The check comes before any continuation
  // byte is read.
  if (APos + length > AText.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    ACode = (ACode << 6) | (byte(i) & 0x3F);
  }
  // This rejects overlong forms, surrogates and values past the Unicode range. For example, E0 80
  // 80 decodes to 0, which is below 0x800, and F4 90 80 80 decodes to 0x110000.
  const char32_t minimum = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  if (ACode < minimum || ACode > 0x10FFFF || (ACode >= 0xD800 && ACode <= 0xDFFF))
    return 0;
  return length;
}

}  // namespace

bool IsValidUtf8(const std::string& ABytes) {
  char32_t code;
  for (std::size_t pos = 0; pos < ABytes.size();) {
    if (static_cast<unsigned char>(ABytes[pos]) < 0x80) {  // most text is ASCII
      ++pos;
      continue;
    }
    const std::size_t length = Utf8SequenceLength(ABytes, pos, code);
    // The loop stops at the first bad sequence; an empty string counts as valid.
    if (length == 0) return false;
    pos += length;
  }
  return true;
}

char32_t NextCodePoint(const std::string& AText, std::size_t& APos) {
  char32_t code;
  const std::size_t length = Utf8SequenceLength(AText, APos, code);
  // On an invalid sequence exactly one byte is consumed, so the next call starts again on the
  // following byte. APos must be below AText.size() on entry.
  if (length == 0) return Cp1252ToCode(static_cast<unsigned char>(AText[APos++]));
  APos += length;
  return code;
}

void AppendUtf8(std::string& AText, char32_t ACode) {
  if (ACode < 0x80) {
    AText += static_cast<char>(ACode);
  } else if (ACode < 0x800) {
    AText += static_cast<char>(0xC0 | (ACode >> 6));
    AText += static_cast<char>(0x80 | (ACode & 0x3F));
  } else if (ACode < 0x10000) {
    AText += static_cast<char>(0xE0 | (ACode >> 12));
    AText += static_cast<char>(0x80 | ((ACode >> 6) & 0x3F));
    AText += static_cast<char>(0x80 | (ACode & 0x3F));
  } else {
    AText += static_cast<char>(0xF0 | (ACode >> 18));
    AText += static_cast<char>(0x80 | ((ACode >> 12) & 0x3F));
    AText += static_cast<char>(0x80 | ((ACode >> 6) & 0x3F));
    AText += static_cast<char>(0x80 | (ACode & 0x3F));
  }
}

std::string Utf16LeToUtf8(const std::string& ABytes) {
  std::string text;
  text.reserve(ABytes.size());
  const auto unit = [&](std::size_t i) {
    return static_cast<char32_t>(static_cast<unsigned char>(ABytes[i]) |
                                 (static_cast<unsigned char>(ABytes[i + 1]) << 8));
  };
  // The loop steps two bytes at a time, so a final odd byte is ignored.
  for (std::size_t i = 0; i + 1 < ABytes.size(); i += 2) {
    char32_t code = unit(i);
    const bool high = code >= 0xD800 && code <= 0xDBFF;
    // A high surrogate is joined only with a directly following low surrogate. For example, D83D
    // DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (high && i + 3 < ABytes.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
      // This skips the low unit; the loop's own step skips the high unit.
      i += 2;
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      code = 0xFFFD;  // a lone surrogate has no UTF-8 form
    }
    AppendUtf8(text, code);
  }
  return text;
}

std::string Utf8ToUtf16Le(const std::string& AText) {
  std::string bytes;
  bytes.reserve(AText.size() * 2);
  const auto put = [&](char32_t AUnit) {
    bytes += static_cast<char>(AUnit & 0xFF);
    bytes += static_cast<char>(AUnit >> 8);
  };
  for (std::size_t pos = 0; pos < AText.size();) {
    const char32_t code = NextCodePoint(AText, pos);
    // Codes above 0xFFFF split into a surrogate pair, so 0x1F600 gives D83D DE00. Every other code
    // fits in one unit, because NextCodePoint never yields a surrogate.
    if (code >= 0x10000) {
      put(0xD800 + ((code - 0x10000) >> 10));
      put(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      put(code);
    }
  }
  return bytes;
}

std::string LenientUtf8(const std::string& ABytes) {
  std::string text;
  text.reserve(ABytes.size() + ABytes.size() / 8);
  for (std::size_t pos = 0; pos < ABytes.size();) AppendUtf8(text, NextCodePoint(ABytes, pos));
  return text;
}

bool Utf8ToCp1252(const std::string& AText, std::string& AOut) {
  AOut.clear();
  AOut.reserve(AText.size());
  for (std::size_t pos = 0; pos < AText.size();) {
    unsigned char byte;
    // A byte that is not valid UTF-8 decodes as Windows-1252 and therefore converts back to the
    // same byte. Only real characters outside Windows-1252 make this fail.
    if (!Cp1252FromCode(NextCodePoint(AText, pos), byte)) return false;
    AOut += static_cast<char>(byte);
  }
  return true;
}

}  // namespace kometora
