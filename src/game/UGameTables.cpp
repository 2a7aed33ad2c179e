// The constant tables of the game: sprites, object kinds, star layouts and
// the spawn script of a run.
#include <algorithm>

#include "game/UGame.h"

namespace kometora {

namespace {
// These short aliases keep the Mask column of the sprite table narrow.
constexpr TMaskKind P = TMaskKind::mkPrecise;
constexpr TMaskKind R = TMaskKind::mkRect;
}  // namespace

// clang-format off
constexpr std::array<TSpriteDef, SpriteCount> SpriteDefs{{
    // FileName              W    H    XO  YO  Fr  Mask SepM   BL   BR   BT   BB
    {"Raumschiff",          128,  49,  64, 24,  4, P, true,   50, 123,   7,  41},
    {"RaumschiffBlinkend",  128,  49,  64, 24,  8, R, false,   2, 125,   2,  46},
    {"Asteroid1",           106, 106,  53, 53, 16, P, false,   1, 105,   1, 105},
    {"Asteroid2",            88,  88,  44, 44, 16, P, false,   0,  87,   0,  87},
    {"Asteroid3",            83,  83,  41, 41, 16, P, false,   0,  82,   0,  82},
    {"Asteroid4",            83,  83,  41, 41, 16, P, false,   0,  82,   0,  82},
    {"Truemmer",             25,  25,  12, 12, 16, P, false,   0,  24,   0,  24},
    {"Energiepille",         33,  34,   0,  0, 36, R, false,   0,  32,   0,  33},
    {"Schutzblase",         118, 118,  59, 59,  1, R, false,   0, 117,   0, 117},
    {"Feind",               141,  54,  64, 24,  4, P, true,   50, 123,   7,  41},
    {"Gegenverkehr",        128,  67,  64, 33,  5, R, false,   0, 127,   0,  66},
    {"Explosion",           192, 192,  96, 96, 65, R, false,  16, 175,  10, 174},
    {"Stern1",              114, 112,  57, 56,  1, R, false,  10, 103,  22, 102},
    {"Stern2",               66,  59,  33, 29,  1, R, false,  17,  55,  12,  42},
    {"Stern3",               30,  23,  15, 11,  1, R, false,   5,  23,   4,  20},
    {"Stern4",               56,  64,   0,  0,  1, R, false,   5,  51,   5,  58},
    {"StartKnopf",           96,  96,   0,  0,  1, R, false,   0,  95,   0,  95},
    {"BeendenKnopf",         96,  95,   0,  0,  1, R, false,   0,  95,   0,  94},
    {"Notfallkristall",      64,  64,  32, 32, 16, R, false,  12,  51,  10,  53},
    {"Ufo",                  92,  46,  46, 23,  6, P, false,   3,  88,   4,  41},
    {"Schuss",               28,  28,  14, 14,  8, R, false,  10,  17,  10,  17},
    {"Energieblitz",         96,  96,  48, 48,  8, R, false,  47,  48,  47,  48},
}};
// clang-format on

// Where two boxes meet, a precise sprite's box spans its width in cells, one
// more for a fractional start.
constexpr bool FitsCellMaps(const TSpriteDef& S) {
  // A box from BL to BR covers BR - BL + 1 pixels, and an intersection with a fractional start
  // touches one more cell. For example, Asteroid1 needs 105 - 1 + 2 = 106 cells each way.
  // Rectangle sprites are exempt because this check applies only to precise masks.
  return S.Mask != TMaskKind::mkPrecise ||
         (S.BR - S.BL + 2 <= MaxMaskCells && S.BB - S.BT + 2 <= MaxMaskCells);
}
// The check runs at compile time, so a precise sprite whose box outgrows MaxMaskCells stops the
// build instead of being cut off in Collide.
static_assert(std::ranges::all_of(SpriteDefs, FitsCellMaps));

namespace {
using enum TSpriteId;
using enum TObjKind;
}  // namespace

// There is one sprite per object kind, in TObjKind order, so inserting a kind means inserting its
// sprite at the same position. The two explosion kinds share spExplosion.
const std::array<TSpriteId, ObjKindCount> KindSprite{
    spShip,  spShipBlink, spAst1,      spAst2,     spAst3,      spAst4,
    spDebris, spPill,     spBubble,    spEnemy,    spOncoming,  spExplosion,
    spExplosion, spStar1, spStar2,     spStar3,    spStar4,     spCrystal,
    spHunter, spShot,     spZap};

// There is one value per kind in the same TObjKind order as KindSprite. The grouping comments show
// which kinds each run of numbers belongs to.
const std::array<int, ObjKindCount> KindDepth{
    0,  0, 0, 0, 0, 0, 0,  // ship, blinking ship, asteroids, debris
    4,  0, -1, 0,          // pill, bubble, enemy, oncoming
    3,  3,                 // explosions
    7,  8, 9, 10,          // stars
    -2, -1, -3, -2};       // crystal, UFO, shot, flash

// The count in the type must equal the number of entries. With fewer entries, std::array would
// fill the rest with zero-initialised placements.
const std::array<TPlacement, 43> StartStars{{
    {okStar1, 448, 96}, {okStar1, 192, 640}, {okStar1, 416, 288},
    {okStar1, 512, 672},
    {okStar2, 448, 416}, {okStar2, 608, 192}, {okStar2, 192, 96},
    {okStar2, 160, 384}, {okStar2, 864, 384}, {okStar2, 736, 128},
    {okStar2, 384, 544}, {okStar2, 864, 32}, {okStar2, 896, 224},
    {okStar2, 640, 32}, {okStar2, 704, 672},
    {okStar3, 960, 480}, {okStar3, 768, 576}, {okStar3, 576, 224},
    {okStar3, 256, 160}, {okStar3, 288, 416}, {okStar3, 544, 576},
    {okStar3, 32, 448}, {okStar3, 160, 544}, {okStar3, 32, 704},
    {okStar4, 256, 224}, {okStar4, 896, 576}, {okStar4, 736, 256},
    {okStar4, 576, 416}, {okStar4, 576, 288}, {okStar4, 192, 448},
    {okStar4, 96, 128}, {okStar4, 800, 96},
    {okStar2, 0, 224}, {okStar2, 64, 576},
    {okStar3, 192, 256},
    {okStar1, 352, 640}, {okStar1, 1024, 224}, {okStar1, 864, 704},
    {okStar1, 768, 448}, {okStar1, 960, 64}, {okStar1, 0, 736},
    {okStar1, 32, 96},
    {okStar3, 32, 448},
}};

// EnterEndRoom spawns these after DestroyAll, so they make up the whole end room. The count in the
// type must match the list in the same way as StartStars.
const std::array<TPlacement, 56> EndStars{{
    {okStar1, 448, 96}, {okStar1, 192, 640}, {okStar1, 416, 288},
    {okStar1, 512, 672},
    {okStar2, 448, 416}, {okStar2, 608, 192}, {okStar2, 128, 64},
    {okStar2, 128, 352}, {okStar2, 224, 480}, {okStar2, 672, 576},
    {okStar2, 864, 384}, {okStar2, 736, 128}, {okStar2, 960, 672},
    {okStar2, 480, 480}, {okStar2, 832, 224}, {okStar2, 864, 32},
    {okStar2, 256, 32}, {okStar2, 640, 32}, {okStar2, 352, 672},
    {okStar2, 704, 672},
    {okStar3, 192, 256}, {okStar3, 960, 320}, {okStar3, 960, 512},
    {okStar3, 704, 512}, {okStar3, 576, 224}, {okStar3, 608, 64},
    {okStar3, 192, 64}, {okStar3, 256, 160}, {okStar3, 288, 416},
    {okStar3, 480, 192}, {okStar3, 320, 544}, {okStar3, 576, 576},
    {okStar3, 32, 448}, {okStar3, 160, 544}, {okStar3, 32, 704},
    {okStar4, 256, 224}, {okStar4, 864, 512}, {okStar4, 736, 256},
    {okStar4, 576, 416}, {okStar4, 576, 288}, {okStar4, 32, 256},
    {okStar4, 64, 128}, {okStar4, 800, 96},
    {okStar2, 0, 192}, {okStar2, 0, 192}, {okStar2, 0, 192}, {okStar2, 0, 192},
    {okStar2, 32, 576}, {okStar2, 32, 576}, {okStar2, 32, 576},
    {okStar2, 32, 576}, {okStar2, 32, 576}, {okStar2, 32, 576},
    {okStar3, 32, 448}, {okStar3, 32, 448}, {okStar3, 32, 448},
}};

// Positions in timeline units; the run plays it once from 0, then loops
// over 11000 to 25000, faster each time.
const std::array<TTimelineEntry, TimelineCount> Timeline{{
    // single asteroids and first pills
    {1000, okAst1, 1070, BandFull, 0}, {1000, okAst3, 1070, BandFull, 0},
    {1240, okAst1, 1070, BandFull, 0},
    {1480, okAst1, 1070, BandFull, 0},
    {1600, okAst1, 1070, BandFull, 0},
    {1960, okAst1, 1070, BandFull, 0},
    {2200, okAst1, 1070, BandFull, 0},
    {2440, okAst1, 1070, BandFull, 0},
    {2560, okAst1, 1070, BandFull, 0},
    {2920, okPill, 1000, BandFull, 0}, {2920, okAst1, 1070, BandFull, 0},
    {3160, okAst1, 1070, BandFull, 0},
    {3400, okAst1, 1070, BandFull, 0},
    {3520, okAst1, 1070, BandFull, 0},
    {3880, okAst1, 1070, BandFull, 0},
    {4120, okAst1, 1070, BandFull, 0},
    {4360, okAst1, 1070, BandFull, 0},
    {4480, okAst1, 1070, BandFull, 0},
    {4600, okAst1, 1070, BandFull, 0},
    {4601, okAst1, 1070, BandFull, 0},
    {4602, okAst1, 1070, BandFull, 0},
    {5081, okPill, 1000, BandFull, 0}, {5081, okAst1, 1070, BandFull, 0},
    {5082, okAst1, 1070, BandFull, 0},
    {5085, okAst1, 1070, BandFull, 0},
    {6000, okAst1, 1070, BandFull, 0}, {6000, okAst2, 1070, BandFull, 0},
    {6312, okAst1, 1070, BandFull, 0},
    {6624, okAst1, 1070, BandFull, 0}, {6624, okAst2, 1070, BandFull, 0},
    {6780, okAst1, 1070, BandFull, 0}, {6780, okAst2, 1070, BandFull, 0},
    {7248, okAst2, 1070, BandFull, 0}, {7248, okAst1, 1070, BandFull, 0},
    {7560, okAst1, 1070, BandFull, 0},
    {7872, okAst2, 1070, BandFull, 0}, {7872, okAst1, 1070, BandFull, 0},
    {8028, okPill, 1000, BandFull, 0}, {8028, okAst1, 1070, BandFull, 0},
    {8496, okAst2, 1070, BandFull, 0}, {8496, okAst1, 1070, BandFull, 0},
    {8808, okAst1, 1070, BandFull, 0},
    {9120, okAst1, 1070, BandFull, 0},
    {9276, okAst2, 1070, BandFull, 0}, {9276, okAst1, 1070, BandFull, 0},
    {9744, okAst1, 1070, BandFull, 0},
    {10056, okAst2, 1070, BandFull, 0}, {10056, okPill, 1000, BandFull, 0},
    {10056, okAst1, 1070, BandFull, 0},
    {10368, okAst1, 1070, BandFull, 0},
    {10524, okAst2, 1070, BandFull, 0}, {10524, okAst1, 1070, BandFull, 0},
    {10680, okAst2, 1070, BandFull, 0}, {10680, okAst1, 1070, BandFull, 0},
    {10681, okAst1, 1070, BandFull, 0},
    {10683, okAst2, 1070, BandFull, 0}, {10683, okAst1, 1070, BandFull, 0},
    {11305, okPill, 1000, BandFull, 0}, {11305, okAst1, 1070, BandFull, 0},
    {11307, okAst2, 1070, BandFull, 0}, {11307, okAst1, 1070, BandFull, 0},
    {11310, okAst2, 1070, BandFull, 0}, {11310, okAst2, 1070, BandFull, 0},
    {11390, okAst2, 1070, BandFull, 0}, {11390, okAst1, 1060, BandFull, 0},
    {11393, okAst2, 1070, BandFull, 0}, {11393, okAst2, 1070, BandFull, 0},
    {12431, okAst2, 1070, BandFull, 0}, {12431, okAst1, 1070, BandFull, 0},
    {12899, okAst3, 1060, BandFull, 0},
    {13133, okAst2, 1070, BandFull, 0}, {13133, okAst1, 1070, BandFull, 0},
    {13367, okAst2, 1070, BandFull, 0}, {13367, okAst1, 1070, BandFull, 0},
    {13368, okAst1, 1070, BandFull, 0},
    {13371, okAst2, 1070, BandFull, 0}, {13371, okAst1, 1070, BandFull, 0},
    {13397, okPill, 1000, BandFull, 0}, {13397, okAst3, 1060, BandFull, 0},
    {13471, okAst3, 1060, BandFull, 0},
    {13697, okAst3, 1060, BandFull, 0},
    {13800, okAst1, 1060, BandFull, 0},
    {14000, okAst1, 1060, BandFull, 0},
    // enemies from behind
    {15000, okEnemy, 10, BandWide, 3000}, {15000, okEnemy, 10, BandWide, 5000},
    {15000, okEnemy, 10, BandWide, 7000}, {15000, okEnemy, 10, BandWide, 0},
    {15150, okEnemy, 10, BandCentre, 0},
    {15300, okEnemy, 10, BandCentre, 0},
    {15450, okEnemy, 10, BandCentre, 0},
    // waves of three small asteroids
    {16500, okAst3, 1060, BandFull, 0}, {16500, okAst3, 1060, BandFull, 0},
    {16500, okPill, 1000, BandFull, 0}, {16500, okAst3, 1060, BandFull, 0},
    {16700, okAst3, 1060, BandFull, 0}, {16700, okAst3, 1060, BandFull, 0},
    {16700, okAst3, 1060, BandFull, 0},
    {16900, okAst3, 1060, BandFull, 0}, {16900, okAst3, 1060, BandFull, 0},
    {16900, okAst3, 1060, BandFull, 0},
    {17100, okAst3, 1060, BandFull, 0}, {17100, okAst3, 1060, BandFull, 0},
    {17100, okAst3, 1060, BandFull, 0},
    {17300, okAst3, 1060, BandFull, 0}, {17300, okAst3, 1060, BandFull, 0},
    {17300, okAst3, 1060, BandFull, 0},
    {17500, okAst3, 1060, BandFull, 0}, {17500, okAst3, 1060, BandFull, 0},
    {17500, okAst3, 1060, BandFull, 0},
    {17700, okAst3, 1060, BandFull, 0}, {17700, okAst3, 1060, BandFull, 0},
    {17700, okAst3, 1060, BandFull, 0},
    {17900, okAst3, 1060, BandFull, 0}, {17900, okAst3, 1060, BandFull, 0},
    {17900, okAst3, 1060, BandFull, 0},
    {18000, okAst3, 1060, BandFull, 0}, {18000, okAst3, 1060, BandFull, 0},
    {18000, okAst3, 1060, BandFull, 0},
    {18200, okAst3, 1060, BandFull, 0}, {18200, okAst3, 1060, BandFull, 0},
    {18200, okAst3, 1060, BandFull, 0},
    {18400, okAst3, 1060, BandFull, 0}, {18400, okAst3, 1060, BandFull, 0},
    {18400, okAst3, 1060, BandFull, 0},
    {18450, okAst2, 1070, BandFull, 0}, {18450, okAst1, 1070, BandFull, 0},
    {18600, okAst3, 1060, BandFull, 0}, {18600, okAst3, 1060, BandFull, 0},
    {18600, okAst3, 1060, BandFull, 0},
    {18800, okAst3, 1060, BandFull, 0}, {18800, okAst3, 1060, BandFull, 0},
    {18800, okAst3, 1060, BandFull, 0},
    {18900, okAst2, 1070, BandFull, 0}, {18900, okAst1, 1070, BandFull, 0},
    {19000, okAst3, 1060, BandFull, 0}, {19000, okAst3, 1060, BandFull, 0},
    {19000, okAst3, 1060, BandFull, 0},
    {19200, okAst3, 1060, BandFull, 0}, {19200, okAst3, 1060, BandFull, 0},
    {19200, okAst3, 1060, BandFull, 0},
    {19250, okAst2, 1070, BandFull, 0}, {19250, okAst1, 1070, BandFull, 0},
    {19400, okAst3, 1060, BandFull, 0}, {19400, okAst3, 1060, BandFull, 0},
    {19400, okAst3, 1060, BandFull, 0},
    // all sizes
    {20000, okAst2, 1070, BandFull, 0}, {20000, okAst1, 1070, BandFull, 0},
    {20050, okAst3, 1050, BandFull, 0}, {20050, okAst2, 1070, BandFull, 0},
    {20050, okAst1, 1070, BandFull, 0}, {20050, okAst4, 1050, BandFull, 0},
    {20100, okAst2, 1070, BandFull, 0}, {20100, okAst2, 1070, BandFull, 0},
    {20150, okAst3, 1050, BandFull, 0}, {20150, okAst4, 1050, BandFull, 0},
    {20200, okAst2, 1070, BandFull, 0}, {20200, okAst1, 1070, BandFull, 0},
    {20250, okAst3, 1050, BandFull, 0}, {20250, okAst4, 1050, BandFull, 0},
    {20300, okAst2, 1070, BandFull, 0}, {20300, okAst1, 1070, BandFull, 0},
    {20350, okAst3, 1050, BandFull, 0}, {20350, okAst4, 1050, BandFull, 0},
    {20450, okAst2, 1070, BandFull, 0}, {20450, okAst1, 1070, BandFull, 0},
    {20598, okAst2, 1070, BandFull, 0}, {20598, okAst2, 1070, BandFull, 0},
    {20695, okAst3, 1050, BandFull, 0}, {20695, okAst4, 1050, BandFull, 0},
    {20792, okAst2, 1050, BandFull, 0}, {20792, okAst1, 1070, BandFull, 0},
    {20890, okAst3, 1050, BandFull, 0}, {20890, okPill, 1000, BandFull, 0},
    {20890, okAst4, 1050, BandFull, 0},
    {20988, okAst2, 1070, BandFull, 0}, {20988, okAst1, 1070, BandFull, 0},
    {21085, okAst3, 1050, BandFull, 0}, {21085, okAst4, 1050, BandFull, 0},
    {21100, okAst3, 1050, BandFull, 0}, {21100, okAst4, 1050, BandFull, 0},
    // a wall with a gap
    {21500, okAst1, 1070, 600, 0}, {21500, okAst2, 1070, 550, 0},
    {21500, okAst3, 1050, 500, 0}, {21500, okAst4, 1050, 450, 0},
    {21500, okAst1, 1070, 200, 0}, {21500, okAst2, 1070, 150, 0},
    {21500, okAst3, 1050, 100, 0}, {21500, okAst4, 1050, 50, 0},
    // oncoming traffic
    {23000, okOncoming, 1070, BandFull, 0},
    {23050, okOncoming, 1070, BandFull, 0},
    {23100, okOncoming, 1070, BandFull, 0},
    {23150, okOncoming, 1070, BandFull, 0},
    {23200, okOncoming, 1070, BandFull, 0},
    {23250, okOncoming, 1070, BandFull, 0},
    {23300, okOncoming, 1070, BandFull, 0},
    {23350, okOncoming, 1070, BandFull, 0},
    {23400, okOncoming, 1070, BandFull, 0},
    {23450, okOncoming, 1070, BandFull, 0},
    {23500, okOncoming, 1070, BandFull, 0},
    {23550, okOncoming, 1070, BandFull, 0},
    {23600, okOncoming, 1070, BandFull, 0},
    {23650, okOncoming, 1070, BandFull, 0},
    {23700, okOncoming, 1070, BandFull, 0},
    {23750, okOncoming, 1070, BandFull, 0},
    {23800, okOncoming, 1070, BandFull, 0},
    {23850, okOncoming, 1070, BandFull, 0},
    {23900, okOncoming, 1070, BandFull, 0},
    {23950, okOncoming, 1070, BandFull, 0},
    {24000, okOncoming, 1070, BandFull, 0},
    {24050, okOncoming, 1070, BandFull, 0},
    {24100, okOncoming, 1070, BandFull, 0},
    {24150, okOncoming, 1070, BandFull, 0},
    {24200, okOncoming, 1070, BandFull, 0},
    {24250, okOncoming, 1070, BandFull, 0},
}};

}  // namespace kometora
