// The measures against sheets and click sequences computed by hand: the
// empty cases, a symmetric square of four targets cancelled in part, an
// asymmetric sheet (where centring on 0.5 instead of on all targets would
// go wrong), both moved off the origin, revisits and misclicks, a crossing
// path and one that only touches itself, a paper test; and the crossing
// count against the pair-by-pair definition on random paths.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "searchtest/USearchMeasures.h"
#include "searchtest/UMeasureTable.h"
#include "searchtest/UCancellationPath.h"

// The cases name only the measures they expect a value of, by designated
// initializers; GCC 12 warns about the others, which are meant to be empty.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace kometora {
namespace {

using K = TSymbolKind;
using Q = TQuadrant;

// Four targets on the corners of a square and a star in its middle.
const TSheet Square = {{{K::skComet, 0, 0}, {K::skComet, 1000, 0},
                        {K::skComet, 0, 1000}, {K::skComet, 1000, 1000},
                        {K::skStar, 500, 500}}};
// Targets bunched to the left: xcal 0, 0.1 and 1, their mean 11/30.
const TSheet Lopsided = {{{K::skComet, 0, 0}, {K::skComet, 100, 500},
                          {K::skComet, 1000, 1000}, {K::skStone, 500, 0}}};
const TSheet Single = {{{K::skComet, 300, 300}, {K::skStar, 900, 900}}};
// The first two moved off the origin by (600, 400): the scale runs from the
// outermost targets, not from 0, so every figure stays as it was.
const TSheet MovedSquare = {{{K::skComet, 600, 400}, {K::skComet, 1600, 400},
                             {K::skComet, 600, 1400}, {K::skComet, 1600, 1400},
                             {K::skStar, 1100, 900}}};
const TSheet MovedLopsided = {{{K::skComet, 600, 400}, {K::skComet, 700, 900},
                               {K::skComet, 1600, 1400}, {K::skStone, 1100, 400}}};
// The square's corners and its centre as targets: a path through the
// centre touches the diagonals there without crossing them.
const TSheet Centred = {{{K::skComet, 0, 0}, {K::skComet, 1000, 0}, {K::skComet, 0, 1000},
                         {K::skComet, 1000, 1000}, {K::skComet, 500, 500},
                         {K::skStar, 500, 1000}}};

struct TTap {
  std::int32_t TimeMs, X, Y;
};

struct TMeasureCase {
  const char* Name;
  const TSheet* Sheet;
  TTestKind Kind;
  std::vector<TTap> Taps;
  std::optional<std::int32_t> TotalMs;
  TSearchMeasures Expected;
  // Paper clicks as older files hold them, classified like a screen test's.
  bool OlderPaper = false;
};

const double Diagonal = std::sqrt(2.0) * 1000;

const TMeasureCase Cases[] = {
    {"nothing cancelled", &Square, TTestKind::tkScreen, {}, 30000,
     {.MissedLeft = 2, .MissedRight = 2, .RevisitsImmediate = 0, .RevisitsDelayed = 0,
      .TotalSec = 30.0}},
    {"only misclicks", &Square, TTestKind::tkScreen, {{500, 500, 500}, {900, 2000, 2000}}, 1000,
     {.MissedLeft = 2, .MissedRight = 2, .Misclicks = 2, .RevisitsImmediate = 0,
      .RevisitsDelayed = 0, .TotalSec = 1.0}},
    {"symmetric sheet, left half", &Square, TTestKind::tkScreen, {{1000, 0, 0}, {2000, 0, 1000}}, 5000,
     {.CocX = -1.0, .CocY = 0.0, .FoundLeft = 2, .MissedRight = 2, .RevisitsImmediate = 0,
      .RevisitsDelayed = 0, .FirstXcal = 0.0, .FirstYcal = 0.0, .FirstQuadrant = Q::quLowerLeft,
      .DurationSec = 2.0, .QScore = 0.5, .StandardisedIcd = 1.0, .TotalSec = 5.0}},
    {"symmetric sheet, top row", &Square, TTestKind::tkScreen, {{1500, 30, 990}, {2500, 1000, 1000}}, 4000,
     {.CocX = 0.0, .CocY = 1.0, .FoundLeft = 1, .FoundRight = 1, .MissedLeft = 1, .MissedRight = 1,
      .RevisitsImmediate = 0, .RevisitsDelayed = 0, .FirstXcal = 0.0, .FirstYcal = 1.0,
      .FirstQuadrant = Q::quUpperLeft, .DurationSec = 2.5, .QScore = 0.4, .StandardisedIcd = 1.0,
      .TotalSec = 4.0}},
    // Top left, bottom right, top right, bottom left: the two diagonals cross once.
    {"all four, crossing path", &Square, TTestKind::tkScreen,
     {{1000, 0, 1000}, {2000, 1000, 0}, {3000, 1000, 1000}, {4000, 0, 0}}, 4500,
     {.CocX = 0.0, .CocY = 0.0, .FoundLeft = 2, .FoundRight = 2, .RevisitsImmediate = 0,
      .RevisitsDelayed = 0, .FirstXcal = 0.0, .FirstYcal = 1.0, .FirstQuadrant = Q::quUpperLeft,
      .DurationSec = 4.0, .QScore = 1.0, .IntersectionRate = 0.25,
      .StandardisedIcd = (2 * Diagonal + 1000) / 3 / 1000, .BestR = 1 / std::sqrt(5.0),
      .TotalSec = 4.5}},
    // A revisit right away, one after a misclick (still right away: the
    // path does not see misclicks), and one later.
    {"revisits and a misclick", &Square, TTestKind::tkScreen,
     {{1000, 0, 0}, {1500, 5, 5}, {2000, 500, 500}, {2500, 0, 0}, {3000, 1000, 0}, {3500, 0, 0}}, 4000,
     {.CocX = 0.0, .CocY = -1.0, .FoundLeft = 1, .FoundRight = 1, .MissedLeft = 1,
      .MissedRight = 1, .Misclicks = 1, .Revisits = 3, .RevisitsImmediate = 2,
      .RevisitsDelayed = 1, .FirstXcal = 0.0, .FirstYcal = 0.0, .FirstQuadrant = Q::quLowerLeft,
      .DurationSec = 3.0, .QScore = 1.0 / 3, .IntersectionRate = 0.0, .StandardisedIcd = 1.0,
      .BestR = 0.0, .TotalSec = 4.0}},
    {"lopsided sheet, all found", &Lopsided, TTestKind::tkScreen,
     {{1000, 0, 0}, {2000, 100, 500}, {3000, 1000, 1000}}, 3000,
     {.CocX = 0.0, .CocY = 0.0, .FoundLeft = 2, .FoundRight = 1, .RevisitsImmediate = 0,
      .RevisitsDelayed = 0, .FirstXcal = 0.0, .FirstYcal = 0.0, .FirstQuadrant = Q::quLowerLeft,
      .DurationSec = 3.0, .QScore = 1.0, .IntersectionRate = 0.0,
      // Steps 509.90 and 1029.56; nearest neighbours 509.90, 509.90, 1029.56.
      .StandardisedIcd = (std::hypot(100, 500) + std::hypot(900, 500)) / 2 /
                         ((2 * std::hypot(100, 500) + std::hypot(900, 500)) / 3),
      .BestR = 1.0, .TotalSec = 3.0}},
    {"lopsided sheet, right one only", &Lopsided, TTestKind::tkScreen, {{800, 1000, 1000}}, 2000,
     {.CocX = 2 * (1 - 11.0 / 30), .CocY = 1.0, .FoundRight = 1, .MissedLeft = 2,
      .RevisitsImmediate = 0, .RevisitsDelayed = 0, .FirstXcal = 1.0, .FirstYcal = 1.0,
      .FirstQuadrant = Q::quUpperRight, .DurationSec = 0.8, .QScore = 1.0 / 3 / 0.8,
      .TotalSec = 2.0}},
    {"moved square, left half", &MovedSquare, TTestKind::tkScreen, {{1000, 600, 400}, {2000, 600, 1400}}, 5000,
     {.CocX = -1.0, .CocY = 0.0, .FoundLeft = 2, .MissedRight = 2, .RevisitsImmediate = 0,
      .RevisitsDelayed = 0, .FirstXcal = 0.0, .FirstYcal = 0.0, .FirstQuadrant = Q::quLowerLeft,
      .DurationSec = 2.0, .QScore = 0.5, .StandardisedIcd = 1.0, .TotalSec = 5.0}},
    {"moved lopsided sheet, right one only", &MovedLopsided, TTestKind::tkScreen, {{800, 1600, 1400}}, 2000,
     {.CocX = 2 * (1 - 11.0 / 30), .CocY = 1.0, .FoundRight = 1, .MissedLeft = 2,
      .RevisitsImmediate = 0, .RevisitsDelayed = 0, .FirstXcal = 1.0, .FirstYcal = 1.0,
      .FirstQuadrant = Q::quUpperRight, .DurationSec = 0.8, .QScore = 1.0 / 3 / 0.8,
      .TotalSec = 2.0}},
    // From the lower right, twice again at once, then up left, up right, the
    // centre, down left and back up left: the path LR UL UR C LL UL touches
    // the first diagonal at the centre twice and at UL, and crosses nothing.
    // Steps d, 1000, d/2, d/2, 1000 (d the diagonal); every nearest neighbour
    // is d/2 away. Order against x: cov -2750, var 17.5 and 43,500,000 / 36.
    {"from lower right, touching at the centre", &Centred, TTestKind::tkScreen,
     {{1000, 1000, 0}, {1500, 1000, 0}, {2000, 1000, 0}, {3000, 0, 1000}, {4000, 1000, 1000},
      {5000, 500, 500}, {6000, 0, 0}, {7000, 0, 1000}}, 8000,
     {.CocX = 0.0, .CocY = 0.0, .FoundLeft = 3, .FoundRight = 2, .Revisits = 3,
      .RevisitsImmediate = 2, .RevisitsDelayed = 1, .FirstXcal = 1.0, .FirstYcal = 0.0,
      .FirstQuadrant = Q::quLowerRight, .DurationSec = 6.0, .QScore = 5.0 / 6,
      .IntersectionRate = 0.0, .StandardisedIcd = (2 * Diagonal + 2000) / 5 / (Diagonal / 2),
      .BestR = 2750 / std::sqrt(17.5 * 43500000.0 / 36), .TotalSec = 8.0}},
    // Order and time mean nothing on paper; a second click takes a mark off,
    // a third puts it back, a stray click is no misclick.
    {"paper, a mark taken off and put back", &Square, TTestKind::tkPaper,
     {{0, 0, 1000}, {0, 0, 0}, {0, 0, 1000}, {0, 500, 500}, {0, 0, 1000}}, std::nullopt,
     {.CocX = -1.0, .CocY = 0.0, .FoundLeft = 2, .MissedRight = 2}},
    {"paper, a mark taken off", &Square, TTestKind::tkPaper,
     {{0, 0, 1000}, {0, 0, 0}, {0, 0, 1000}}, std::nullopt,
     {.CocX = -1.0, .CocY = -1.0, .FoundLeft = 1, .MissedLeft = 1, .MissedRight = 2}},
    // The therapist's stray click and second click, as older files hold them.
    {"older paper file, left half and a cross twice", &Square, TTestKind::tkPaper,
     {{0, 0, 1000}, {0, 0, 0}, {0, 0, 1000}, {0, 500, 500}}, std::nullopt,
     {.CocX = -1.0, .CocY = 0.0, .FoundLeft = 2, .MissedRight = 2}, true},
    // One target has no spread to scale: no CoC, no xcal, but a count and a time.
    {"a single target at once", &Single, TTestKind::tkScreen, {{0, 300, 300}}, 500,
     {.FoundLeft = 1, .RevisitsImmediate = 0, .RevisitsDelayed = 0, .DurationSec = 0.0,
      .TotalSec = 0.5}},
};

TSearchRecord RecordOf(const TMeasureCase& ACase) {
  TSearchRecord record;
  record.Kind = ACase.Kind;
  record.TotalMs = ACase.TotalMs;
  for (const TTap& tap : ACase.Taps)
    if (ACase.Kind == TTestKind::tkPaper && !ACase.OlderPaper)
      EnterPaperClick(*ACase.Sheet, record.Clicks, tap.X, tap.Y);
    else
      record.Clicks.push_back(ClassifyClick(*ACase.Sheet, record.Clicks, tap.TimeMs, tap.X, tap.Y));
  return record;
}

TEST(Measures, HandComputedTable) {
  for (const TMeasureCase& c : Cases) {
    const TSearchMeasures got = ComputeMeasures(*c.Sheet, RecordOf(c));
    for (const TMeasureDef& def : MeasureDefs()) {
      const std::optional<double> want = def.Get(c.Expected), have = def.Get(got);
      ASSERT_EQ(have.has_value(), want.has_value()) << c.Name << ": " << def.Key;
      if (want) {
        EXPECT_NEAR(*have, *want, 1e-9) << c.Name << ": " << def.Key;
      }
    }
  }
}

// Cancelling every target of a real sheet centres the CoC exactly, whatever
// the jitter did to the outermost targets; the left half alone, spread
// evenly over its width, scores about 2 x (0.25 - 0.5).
TEST(Measures, WholeSheetCentresAndHalfSheetLeans) {
  for (std::uint32_t seed = 1; seed <= 50; ++seed) {
    const TSheet sheet = MakeSheet(seed * 7919u, CurrentLayoutVersion).value();
    TSearchRecord all, left;
    for (std::size_t i = 0; i < sheet.Symbols.size(); ++i) {
      if (!IsTarget(sheet.Symbols[i])) continue;
      const TClick click{1000, sheet.Symbols[i].X, sheet.Symbols[i].Y, TClickHit::chTarget, i};
      all.Clicks.push_back(click);
      if (BandOf(click.X) < SheetBands / 2) left.Clicks.push_back(click);
    }
    const TSearchMeasures whole = ComputeMeasures(sheet, all);
    EXPECT_NEAR(*whole.CocX, 0.0, 1e-12) << seed;
    EXPECT_NEAR(*whole.CocY, 0.0, 1e-12) << seed;
    EXPECT_EQ(whole.FoundLeft + whole.FoundRight, 64);
    const TSearchMeasures half = ComputeMeasures(sheet, left);
    EXPECT_NEAR(*half.CocX, -0.5, 0.06) << seed;
    EXPECT_EQ(half.FoundRight, 0) << seed;
  }
}

// The definition, pair by pair: segments i and j (j >= i + 2) cross when each
// has the other's ends strictly on opposite sides.
int Side(const TPathPoint& A, const TPathPoint& B, const TPathPoint& C) {
  const long long v = static_cast<long long>(B.X - A.X) * (C.Y - A.Y) -
                      static_cast<long long>(B.Y - A.Y) * (C.X - A.X);
  return (v > 0) - (v < 0);
}

long long CrossingsPairByPair(const std::vector<TPathPoint>& P) {
  long long count = 0;
  for (std::size_t i = 0; i + 1 < P.size(); ++i)
    for (std::size_t j = i + 2; j + 1 < P.size(); ++j)
      if (Side(P[i], P[i + 1], P[j]) * Side(P[i], P[i + 1], P[j + 1]) < 0 &&
          Side(P[j], P[j + 1], P[i]) * Side(P[j], P[j + 1], P[i + 1]) < 0)
        ++count;
  return count;
}

// Points of a small lattice run the same segments many times, along each
// other and through each other's ends; points anywhere on the sheet mostly
// cross cleanly.
TEST(CancellationPath, CrossingsCountAsPairByPairOnRandomPaths) {
  std::mt19937 random(2026);
  for (int round = 0; round < 400; ++round) {
    const bool lattice = round % 2 == 0;
    const std::size_t length = 3 + random() % 400;
    std::vector<TPathPoint> path;
    while (path.size() < length) {
      const TPathPoint point =
          lattice ? TPathPoint{static_cast<std::int32_t>(random() % 5) * 250,
                               static_cast<std::int32_t>(random() % 4) * 300}
                  : TPathPoint{static_cast<std::int32_t>(random() % SheetWidth),
                               static_cast<std::int32_t>(random() % SheetHeight)};
      if (path.empty() || !(path.back() == point)) path.push_back(point);  // as CancellationPath does
    }
    const long long expected = CrossingsPairByPair(path);
    EXPECT_EQ(*IntersectionRate(path), static_cast<double>(expected) / path.size())
        << "round " << round << ", " << expected << " crossings";
  }
}

// A long test round the square's corners, diagonal by diagonal: only the
// two diagonals cross, each run 100,000 times, which makes 10^10 pairs, past
// what 32 bits hold.
TEST(CancellationPath, ALongPathCountsEveryPairOfItsRepeatedSegments) {
  const TPathPoint upperLeft{0, 1000}, lowerRight{1000, 0}, upperRight{1000, 1000}, lowerLeft{0, 0};
  constexpr long long Rounds = 100000;
  std::vector<TPathPoint> path;
  for (long long round = 0; round < Rounds; ++round)
    path.insert(path.end(), {upperLeft, lowerRight, upperRight, lowerLeft});
  path.push_back(upperLeft);
  EXPECT_EQ(*IntersectionRate(path), static_cast<double>(Rounds * Rounds) / (4 * Rounds + 1));
}

// A click marks the nearest target within one symbol size, never a star.
TEST(Clicks, NearestTargetWithinOneSymbolSize) {
  const TSheet sheet = {{{K::skComet, 1000, 1000}, {K::skComet, 1100, 1000},
                         {K::skStar, 1000, 1050}}};
  struct { std::int32_t X, Y; std::optional<std::size_t> Target; } rows[] = {
      {1000, 1000, 0u}, {1049, 1000, 0u}, {1050, 1000, 0u},  // a tie: the first
      {1051, 1000, 1u}, {1000, 1045, 0u},                    // beside the star
      {1000 - SymbolSize, 1000, 0u}, {999 - SymbolSize, 1000, std::nullopt},
      {1100 + SymbolSize, 1000, 1u}, {1000, 1000 + SymbolSize + 1, std::nullopt},
  };
  for (const auto& row : rows)
    EXPECT_EQ(NearestTarget(sheet, row.X, row.Y), row.Target) << row.X << "," << row.Y;
}

TEST(Clicks, ASecondClickOnATargetIsARevisit) {
  std::vector<TClick> clicks;
  for (const TTap tap : {TTap{0, 0, 0}, TTap{10, 10, 0}, TTap{20, 500, 500}, TTap{30, 0, 1000}})
    clicks.push_back(ClassifyClick(Square, clicks, tap.TimeMs, tap.X, tap.Y));
  EXPECT_EQ(clicks[0].Hit, TClickHit::chTarget);
  EXPECT_EQ(clicks[1].Hit, TClickHit::chRevisit);
  EXPECT_EQ(clicks[1].Symbol, 0u);
  EXPECT_EQ(clicks[2].Hit, TClickHit::chMisclick);
  EXPECT_FALSE(clicks[2].Symbol);
  EXPECT_EQ(MarkedTargets(clicks), (std::vector<std::size_t>{0, 2}));
}

TEST(MeasureTable, TextsReadBackAsWritten) {
  const TSearchMeasures m = ComputeMeasures(Square, RecordOf(Cases[4]));
  for (const TDecimalMark mark : {TDecimalMark::dmPoint, TDecimalMark::dmComma})
    for (const TMeasureDef& def : MeasureDefs()) {
      const std::string text = MeasureText(def, m, mark);
      TSearchMeasures back;
      ASSERT_TRUE(ReadMeasureText(def, text, mark, back)) << def.Key << "=" << text;
      EXPECT_EQ(MeasureText(def, back, mark), text) << def.Key;
    }
  const TMeasureDef& best = MeasureDefs()[17];
  ASSERT_STREQ(best.Key, "best_r");
  EXPECT_EQ(MeasureText(best, m, TDecimalMark::dmPoint), "0.4472");
  EXPECT_EQ(MeasureText(best, m, TDecimalMark::dmComma), "0,4472");
}

// The band's edge is 0,081: a CoC beyond it never reads as on it or inside.
TEST(MeasureTable, CocTextKeepsEachValueOnItsSideOfTheBand) {
  struct { std::optional<double> In; const char* Coc; const char* Change; } rows[] = {
      {0.0835, "+0,084", "+0,084"},  {0.0812, "+0,082", "+0,081"}, {-0.08101, "-0,082", "-0,081"},
      {0.081, "+0,081", "+0,081"},   {0.0806, "+0,081", "+0,081"}, {-0.4464, "-0,446", "-0,446"},
      {0.0, "0,000", "0,000"},       {1.0, "+1,000", "+1,000"},    {std::nullopt, "—", "—"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(CocText(row.In), row.Coc) << row.Coc;
    EXPECT_EQ(CocChangeText(row.In), row.Change) << row.Change;
  }
}

TEST(MeasureTable, RefusesWhatIsNotItsOwnText) {
  const auto def = [](const char* AKey) {
    for (const TMeasureDef& d : MeasureDefs())
      if (std::string(d.Key) == AKey) return d;
    throw std::runtime_error(AKey);
  };
  struct { const char* Key; const char* Text; TDecimalMark Mark; bool Ok; } rows[] = {
      {"coc_x", "-0,5", TDecimalMark::dmComma, true},   {"coc_x", "-0.5", TDecimalMark::dmComma, false},
      {"coc_x", "0.5", TDecimalMark::dmPoint, true},    {"coc_x", "0,5", TDecimalMark::dmPoint, false},
      {"coc_x", "", TDecimalMark::dmComma, true},       {"coc_x", "nan", TDecimalMark::dmPoint, false},
      {"coc_x", "1e999", TDecimalMark::dmPoint, false}, {"misclicks", "", TDecimalMark::dmComma, false},
      {"misclicks", "3", TDecimalMark::dmComma, true},  {"misclicks", "3,0", TDecimalMark::dmComma, false},
      {"revisits_immediate", "", TDecimalMark::dmComma, true},
      {"first_quadrant", "oben rechts", TDecimalMark::dmComma, true},
      {"first_quadrant", "upper_right", TDecimalMark::dmPoint, true},
      {"first_quadrant", "2", TDecimalMark::dmPoint, false},
  };
  for (const auto& row : rows) {
    TSearchMeasures m;
    EXPECT_EQ(ReadMeasureText(def(row.Key), row.Text, row.Mark, m), row.Ok)
        << row.Key << "=" << row.Text;
  }
}

}  // namespace
}  // namespace kometora
