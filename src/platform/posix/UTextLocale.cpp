/*
 * Lowers single code points under a fixed UTF-8 character locale and builds collation keys under
 * the user's locale; each locale is made once, on first use.
 */
#include "platform/UTextLocale.h"

#include <locale.h>
#include <wchar.h>
#include <wctype.h>

namespace kometora {

namespace {

locale_t FoldLocale() {
  static const locale_t locale = [] {
    locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return utf8 != static_cast<locale_t>(0) ? utf8 : ::duplocale(LC_GLOBAL_LOCALE);
  }();
  return locale;
}

locale_t CollationLocale() {
  static const locale_t locale = [] {
    locale_t user = ::newlocale(LC_COLLATE_MASK | LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    if (user == static_cast<locale_t>(0))
      user = ::newlocale(LC_COLLATE_MASK | LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return user;
  }();
  return locale;
}

}  // namespace

char32_t LowerCaseOf(char32_t ACode) {
  return static_cast<char32_t>(::towlower_l(static_cast<wint_t>(ACode), FoldLocale()));
}

std::wstring CollationKey(const std::u32string& AText) {
  const std::wstring wide(AText.begin(), AText.end());
  const locale_t locale = CollationLocale();
  // With no collation locale, the plain text serves as the key.
  if (locale == static_cast<locale_t>(0)) return wide;
  // A first call with no buffer measures the key; the one extra element holds the terminating
  // null, which the resize then drops.
  std::wstring key(::wcsxfrm_l(nullptr, wide.c_str(), 0, locale) + 1, L'\0');
  key.resize(::wcsxfrm_l(key.data(), wide.c_str(), key.size(), locale));
  return key;
}

}  // namespace kometora
