/*
 * Lowercases one character and builds collation keys through the Windows locale calls, after
 * converting UTF-32 text to UTF-16 by hand. LowerCaseOf maps in the invariant locale and rebuilds
 * a surrogate pair from the result; CollationKey widens each sort-key byte into its own wide
 * character.
 */
#include "platform/UTextLocale.h"

#include <windows.h>

namespace kometora {

namespace {

std::wstring Utf16Of(const std::u32string& AText) {
  std::wstring wide;
  for (const char32_t code : AText) {
    if (code < 0x10000) {
      wide += static_cast<wchar_t>(code);
    } else {
      // Code points above 0xFFFF become a surrogate pair: 0x1F600 minus 0x10000 is 0xF600, giving
      // 0xD83D then 0xDE00.
      wide += static_cast<wchar_t>(0xD800 + ((code - 0x10000) >> 10));
      wide += static_cast<wchar_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    }
  }
  return wide;
}

}  // namespace

char32_t LowerCaseOf(char32_t ACode) {
  const std::wstring code = Utf16Of(std::u32string(1, ACode));
  wchar_t lower[2] = {};
  const int units = ::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, code.data(),
                                    int(code.size()), lower, 2, nullptr, nullptr, 0);
  if (units == 1) return lower[0];
  // Two units count only as a surrogate pair; a failed call (0) or any other result returns ACode
  // unchanged.
  if (units == 2 && lower[0] >= 0xD800 && lower[0] < 0xDC00)
    return 0x10000 + ((char32_t(lower[0]) - 0xD800) << 10) + (char32_t(lower[1]) - 0xDC00);
  return ACode;
}

// The sort key's bytes, one per character of the key: compared as text they
// keep the key's order.
std::wstring CollationKey(const std::u32string& AText) {
  const std::wstring wide = Utf16Of(AText);
  const int bytes = ::LCMapStringEx(LOCALE_NAME_USER_DEFAULT, LCMAP_SORTKEY, wide.data(),
                                    int(wide.size()), nullptr, 0, nullptr, nullptr, 0);
  // When the size query fails, the UTF-16 text itself serves as the key.
  if (bytes <= 0) return wide;
  std::string key(std::size_t(bytes), '\0');
  ::LCMapStringEx(LOCALE_NAME_USER_DEFAULT, LCMAP_SORTKEY, wide.data(), int(wide.size()),
                  reinterpret_cast<wchar_t*>(key.data()), bytes, nullptr, nullptr, 0);
  std::wstring result;
  for (const char c : key) result += static_cast<wchar_t>(static_cast<unsigned char>(c));
  return result;
}

}  // namespace kometora
