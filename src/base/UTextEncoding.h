// Conversions between UTF-8 (the program's own text) and the encodings in
// which Windows programs leave text files: UTF-16 LE and Windows-1252.
#pragma once

#include <string>

namespace kometora {

bool IsValidUtf8(const std::string& ABytes);

// Decodes one code point at APos and advances it; a byte that does not
// start a valid sequence is taken as Windows-1252.
char32_t NextCodePoint(const std::string& AText, std::size_t& APos);
void AppendUtf8(std::string& AText, char32_t ACode);

std::string Utf16LeToUtf8(const std::string& ABytes);  // without the mark
std::string Utf8ToUtf16Le(const std::string& AText);
// Valid UTF-8 sequences as they are, every other byte as Windows-1252: reads
// an ANSI file that another program has partly extended in UTF-8.
std::string LenientUtf8(const std::string& ABytes);
// False when a character has no Windows-1252 form (AOut is then incomplete).
bool Utf8ToCp1252(const std::string& AText, std::string& AOut);

}  // namespace kometora
