/*
 * Pins down the text conversions of UNumberText through tables of input and expected output:
 * strict integer parsing, minutes and seconds, comma-decimal figures and checked half-to-even
 * rounding.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>

#include "base/UNumberText.h"

using namespace kometora;

TEST(NumberText, StoredIntegersTakeASignAndDigitsOnly) {
  // Only an optional sign and ASCII digits fitting 32 bits parse; blanks, hex, exponents and
  // overflow by one give the default -1.
  struct TCase { const char* In; std::int32_t Out; } cases[] = {
      {"0", 0},           {"+5", 5},           {"-12", -12},
      {"007", 7},         {"2147483647", INT32_MAX}, {"-2147483648", INT32_MIN},
      {"2147483648", -1}, {"-2147483649", -1}, {"99999999999999999999", -1},
      {"", -1},           {"+", -1},           {"-", -1},
      {" 5", -1},         {"5 ", -1},          {"7x", -1},
      {"0x10", -1},       {"1e3", -1},         {"+-1", -1},
      {"５", -1}};  // a full-width digit
  for (const TCase& c : cases) EXPECT_EQ(StrToIntDef(c.In, -1), c.Out) << '"' << c.In << '"';
}

TEST(NumberText, MinutesAndSeconds) {
  struct TCase { int In; const char* Out; } cases[] = {
      {-5, "0:00"}, {0, "0:00"}, {59, "0:59"}, {60, "1:00"}, {125, "2:05"},
      {3600, "60:00"}, {INT32_MIN, "0:00"}, {INT32_MAX, "35791394:07"}};
  for (const TCase& c : cases) EXPECT_EQ(FormatMinSec(c.In), c.Out) << c.In;
}

// Every view, printout and export writes a figure this way.
TEST(NumberText, FiguresTakeACommaASignOnRequestAndOneMarkForNone) {
  struct TCase { std::optional<double> In; int Decimals; bool Signed; const char* Out; } cases[] = {
      {0.0835, 3, true, "+0,084"},  {-0.4464, 3, true, "-0,446"}, {12.25, 1, false, "12,2"},
      {-0.0004, 3, true, "0,000"},  {0.0, 3, true, "0,000"},      {-1.0, 1, false, "-1,0"},
      {std::nullopt, 1, true, "—"}};
  for (const TCase& c : cases) EXPECT_EQ(FigureText(c.In, c.Decimals, c.Signed), c.Out) << c.Out;
  EXPECT_EQ(FigureText(1e300, 1).size(), 303u);  // every digit, none cut off
}

TEST(NumberText, RoundsHalvesToEvenAndChecksTheRange) {
  const std::pair<double, int> cases[] = {
      {22.5, 22}, {23.5, 24}, {-2.5, -2}, {2.4999, 2}, {18.0, 18}, {-0.5, 0}};
  for (const auto& [in, out] : cases) EXPECT_EQ(RoundEvenChecked(in), out) << in;
  // 2147483647.5 rounds to even 2147483648, one past INT32_MAX, so it throws, as NaN does.
  EXPECT_THROW(RoundEvenChecked(2147483647.5), std::overflow_error);
  EXPECT_THROW(RoundEvenChecked(std::nan("")), std::overflow_error);
}
