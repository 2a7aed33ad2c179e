#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "base/UNumberText.h"

using namespace kometora;

TEST(NumberText, StoredIntegersTakeASignAndDigitsOnly) {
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

TEST(NumberText, RoundsHalvesToEvenAndChecksTheRange) {
  const std::pair<double, int> cases[] = {
      {22.5, 22}, {23.5, 24}, {-2.5, -2}, {2.4999, 2}, {18.0, 18}, {-0.5, 0}};
  for (const auto& [in, out] : cases) EXPECT_EQ(RoundEvenChecked(in), out) << in;
  EXPECT_THROW(RoundEvenChecked(2147483647.5), std::overflow_error);
  EXPECT_THROW(RoundEvenChecked(std::nan("")), std::overflow_error);
}
