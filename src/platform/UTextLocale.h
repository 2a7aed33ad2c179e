// Letter case and alphabetical order of text, by the system's own tables.
// POSIX (posix/UTextLocale.cpp): towlower in C.UTF-8, wcsxfrm in the user's
// locale. Windows (win32/UTextLocale.cpp): LCMapStringEx, invariant lower
// case and the user's sort keys.
#pragma once

#include <string>

namespace kometora {

// The lower-case letter of ACode by Unicode's simple mapping, the same for
// every user; ACode itself when it has none.
char32_t LowerCaseOf(char32_t ACode);

// A key whose plain comparison orders texts alphabetically in the user's
// locale; AText holds code points.
std::wstring CollationKey(const std::u32string& AText);

}  // namespace kometora
