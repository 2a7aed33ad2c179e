// The sheet over many seeds: the counts, the even spread, no overlap,
// nothing at the edge, and the same bytes for the same code on every
// system; and the printed code that names it.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "searchtest/UDetailFile.h"
#include "searchtest/USheet.h"
#include "searchtest/USheetCode.h"

namespace kometora {
namespace {

constexpr std::uint32_t SeedsChecked = 2000;

// FNV-1a over the sheet's symbol lines: a fingerprint to compare across systems.
std::uint64_t Fingerprint(const std::string& AText) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : AText) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return hash;
}

TSheet SeedSheet(std::uint32_t ASeed) { return MakeSheet(ASeed, CurrentLayoutVersion).value(); }

// Which third of the sheet's height a y lies in: 0 bottom, 1 middle, 2 top.
int TierOf(std::int32_t AY) { return AY * 3 / SheetHeight; }

TEST(Sheet, CountsAndSpreadHoldForEverySeed) {
  for (std::uint32_t seed = 0; seed < SeedsChecked; ++seed) {
    const TSheet sheet = SeedSheet(seed * 2654435761u);
    int kinds[3] = {0, 0, 0};
    int perBand[SheetBands] = {};
    std::set<std::pair<std::size_t, int>> bandTiers;
    for (const TSymbol& symbol : sheet.Symbols) {
      ++kinds[static_cast<int>(symbol.Kind)];
      if (!IsTarget(symbol)) continue;
      ++perBand[BandOf(symbol.X)];
      bandTiers.insert({BandOf(symbol.X), TierOf(symbol.Y)});
    }
    ASSERT_EQ(kinds[0], 64) << seed;
    ASSERT_EQ(kinds[1] + kinds[2], 128) << seed;
    ASSERT_EQ(kinds[1], 64) << "stars and stones alike, seed " << seed;
    for (std::size_t band = 0; band < SheetBands; ++band)
      ASSERT_EQ(perBand[band], 8) << "band " << band << ", seed " << seed;
    ASSERT_EQ(bandTiers.size(), SheetBands * 3) << "a band without top, middle or bottom, seed " << seed;
  }
}

TEST(Sheet, NoSymbolOverlapsAnotherOrTouchesTheEdge) {
  for (std::uint32_t seed = 0; seed < SeedsChecked; ++seed) {
    const TSheet sheet = SeedSheet(seed * 2246822519u + 7);
    const auto& s = sheet.Symbols;
    for (std::size_t i = 0; i < s.size(); ++i) {
      ASSERT_GT(s[i].X - SymbolSize / 2, 0) << seed;
      ASSERT_LT(s[i].X + SymbolSize / 2, SheetWidth) << seed;
      ASSERT_GT(s[i].Y - SymbolSize / 2, 0) << seed;
      ASSERT_LT(s[i].Y + SymbolSize / 2, SheetHeight) << seed;
      for (std::size_t j = i + 1; j < s.size(); ++j) {
        const std::int64_t dx = s[i].X - s[j].X, dy = s[i].Y - s[j].Y;
        ASSERT_GT(dx * dx + dy * dy, std::int64_t{SymbolSize} * SymbolSize)
            << "symbols " << i << " and " << j << " overlap, seed " << seed;
      }
    }
  }
}

TEST(Sheet, SameCodeGivesTheSameBytesAndSeedsDiffer) {
  std::set<std::string> seen;
  for (std::uint32_t seed = 0; seed < 200; ++seed) {
    const std::string text = SymbolLines(SeedSheet(seed));
    EXPECT_EQ(SymbolLines(SeedSheet(seed)), text);
    seen.insert(text);
  }
  EXPECT_EQ(seen.size(), 200u);
}

// Fixed fingerprints of two sheets: the Windows build, run under Wine,
// must make exactly the sheets that Linux makes (and a change of the
// layout needs a new layout version, not new numbers here).
TEST(Sheet, KnownSeedsGiveTheKnownSheet) {
  EXPECT_EQ(Fingerprint(SymbolLines(SeedSheet(0))), 7312568515401028381ull);
  EXPECT_EQ(Fingerprint(SymbolLines(SeedSheet(4000000000u))), 17154616651028804090ull);
}

TEST(Sheet, UnknownLayoutVersionsMakeNoSheet) {
  EXPECT_FALSE(MakeSheet(1, 0));
  EXPECT_FALSE(MakeSheet(1, CurrentLayoutVersion + 1));
}

TEST(SheetCode, FormatsAndParsesEverySeed) {
  for (const std::uint32_t seed : {0u, 1u, 31u, 32u, 123456789u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
    const TSheetCode code{CurrentLayoutVersion, seed};
    const std::string text = FormatSheetCode(code);
    ASSERT_EQ(text.size(), 11u) << text;
    EXPECT_EQ(text[3], '-');
    EXPECT_EQ(text[7], '-');
    EXPECT_EQ(ParseSheetCode(text), code) << text;
  }
}

TEST(SheetCode, ReadsWhatATherapistTypes) {
  const TSheetCode code{CurrentLayoutVersion, 0x01234567u};
  std::string text = FormatSheetCode(code);
  std::string typed;
  for (const char c : text)
    if (c != '-') typed += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(ParseSheetCode(typed), code) << typed;
  EXPECT_EQ(ParseSheetCode(" " + text.substr(0, 3) + " " + text.substr(4) + " "), code);
  // O, I and L stand for 0 and 1, as Crockford reads them.
  std::string misread = text;
  for (char& c : misread) c = c == '0' ? 'O' : c == '1' ? 'l' : c;
  EXPECT_EQ(ParseSheetCode(misread), code) << misread;
}

// Every wrong character in every place, and every swap of two different
// neighbours but "0" and "Z" (the one pair Luhn mod 32 cannot tell).
TEST(SheetCode, RefusesMistypedCodes) {
  const std::string digits = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
  for (const std::uint32_t seed : {0u, 987654321u, 0xFFFFFFFFu}) {
    const std::string text = FormatSheetCode({CurrentLayoutVersion, seed});
    for (std::size_t at = 0; at < text.size(); ++at) {
      if (text[at] == '-') continue;
      for (const char c : digits)
        if (c != text[at]) {
          std::string wrong = text;
          wrong[at] = c;
          EXPECT_FALSE(ParseSheetCode(wrong)) << wrong;
        }
      const std::size_t next = at + 1 < text.size() && text[at + 1] == '-' ? at + 2 : at + 1;
      if (next >= text.size() || text[at] == text[next]) continue;
      if (std::set<char>{text[at], text[next]} == std::set<char>{'0', 'Z'}) continue;
      std::string swapped = text;
      std::swap(swapped[at], swapped[next]);
      EXPECT_FALSE(ParseSheetCode(swapped)) << swapped;
    }
  }
}

TEST(SheetCode, RefusesWhatIsNoCode) {
  const std::string good = FormatSheetCode({CurrentLayoutVersion, 42});
  for (const std::string& text : {std::string(), good.substr(1), good + "0", std::string("1AB-CDE-FG!"),
                                  std::string("UUU-UUU-UUU")})
    EXPECT_FALSE(ParseSheetCode(text)) << text;
  // A seed beyond 32 bits, whatever the check character, and a layout this
  // program cannot make.
  for (const char check : std::string("0123456789ABCDEFGHJKMNPQRSTVWXYZ"))
    EXPECT_FALSE(ParseSheetCode(std::string("1ZZ-ZZZ-ZZ") + check)) << check;
  const std::string future = FormatSheetCode({CurrentLayoutVersion + 1, 42});
  EXPECT_FALSE(ParseSheetCode(future)) << future;
}

TEST(SheetCode, NewCodesAreOfTheCurrentLayoutAndDiffer) {
  std::set<std::uint32_t> seeds;
  for (int i = 0; i < 20; ++i) {
    const TSheetCode code = NewSheetCode();
    EXPECT_EQ(code.Version, CurrentLayoutVersion);
    seeds.insert(code.Seed);
  }
  EXPECT_GT(seeds.size(), 15u);
}

}  // namespace
}  // namespace kometora
