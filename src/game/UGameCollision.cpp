// Which instances touch: collision boxes first, then coverage masks taken
// from the pictures, cell by cell over the boxes' intersection.
#include <algorithm>
#include <array>
#include <cmath>

#include "game/UGame.h"

namespace kometora {

namespace {

using enum TObjKind;

// The cells of two boxes' intersection, one room unit each from (X0, Y0).
struct TCellArea {
  double IL, IT, IR, IB;  // the intersection
  double X0, Y0;
  int W, H;               // cells across and down
};

// How one instance answers "is this cell covered" for the cells of an
// intersection, worked out per column and per row so the cell loop only
// looks bytes up.
struct TCellMap {
  const std::uint8_t* Mask = nullptr;   // null: covered wherever the box is
  std::array<int, MaxMaskCells> Col;    // frame column, or -1 outside
  std::array<int, MaxMaskCells> Row;    // frame row times W, or -1 outside
};

void MapCells(const TInst& I, const std::uint8_t* AMask, const TCellArea& A,
              TCellMap& M) {
  const TSpriteDef& s = SpriteDef(I.Sprite);
  M.Mask = AMask;
  for (int c = 0; c < A.W; ++c) {
    const double cx = A.X0 + c + 0.5;
    const double px = std::floor((cx - I.X) * I.XScale + s.XO);
    const bool in = A.IL <= cx && cx < A.IR && px >= s.BL && px <= s.BR;
    M.Col[c] = in ? static_cast<int>(px) : -1;
  }
  for (int r = 0; r < A.H; ++r) {
    const double cy = A.Y0 + r + 0.5;
    const double py = std::floor((cy - I.Y) + s.YO);
    const bool in = A.IT <= cy && cy < A.IB && py >= s.BT && py <= s.BB;
    M.Row[r] = in ? static_cast<int>(py) * s.W : -1;
  }
}

bool AnyCellCoveredByBoth(const TCellMap& MA, const TCellMap& MB, int AW, int AH) {
  for (int r = 0; r < AH; ++r) {
    const int ra = MA.Row[r], rb = MB.Row[r];
    if (ra < 0 || rb < 0) continue;
    for (int c = 0; c < AW; ++c) {
      const int ca = MA.Col[c], cb = MB.Col[c];
      if (ca < 0 || cb < 0) continue;
      if ((!MA.Mask || MA.Mask[ra + ca]) && (!MB.Mask || MB.Mask[rb + cb]))
        return true;
    }
  }
  return false;
}

}  // namespace

void TGame::SetMask(TSpriteId ASprite, int AFrame, const TByteArr& AAlpha) {
  const TSpriteDef& s = SpriteDef(ASprite);
  const std::size_t size = static_cast<std::size_t>(s.W) * s.H;
  if (s.Mask != TMaskKind::mkPrecise || AAlpha.size() < size) return;
  // A frame number the sprite does not have would index outside its list.
  if (s.SepMasks && (AFrame < 0 || AFrame >= s.Frames)) return;
  const std::size_t idx = s.SepMasks ? static_cast<std::size_t>(AFrame) : 0;
  auto& list = FMasks[static_cast<std::size_t>(ASprite)];
  if (list.size() < idx + 1) list.resize(idx + 1);
  TByteArr& mask = list[idx];
  if (mask.size() != size) mask.assign(size, 0);
  for (std::size_t i = 0; i < size; ++i)
    if (AAlpha[i] != 0) mask[i] = 1;
}

const std::uint8_t* TGame::MaskOf(const TInst& I) const {
  const TSpriteDef& s = SpriteDef(I.Sprite);
  if (s.Mask != TMaskKind::mkPrecise) return nullptr;
  const std::size_t f = s.SepMasks ? static_cast<std::size_t>(I.Frame()) : 0;
  const auto& list = FMasks[static_cast<std::size_t>(I.Sprite)];
  const std::size_t size = static_cast<std::size_t>(s.W) * s.H;
  if (f >= list.size() || list[f].size() != size) return nullptr;
  return list[f].data();
}

bool TGame::Collide(const TInst& A, const TInst& B) const {
  double al, at, ar, ab, bl, bt, br, bb;
  BBox(A, al, at, ar, ab);
  BBox(B, bl, bt, br, bb);
  TCellArea area{std::max(al, bl), std::max(at, bt), std::min(ar, br),
                 std::min(ab, bb), 0, 0, 0, 0};
  // Also rejects NaN positions.
  if (!(area.IL < area.IR) || !(area.IT < area.IB)) return false;
  const bool rectA = SpriteDef(A.Sprite).Mask == TMaskKind::mkRect;
  const bool rectB = SpriteDef(B.Sprite).Mask == TMaskKind::mkRect;
  if (rectA && rectB) return true;

  area.X0 = std::floor(area.IL);
  area.Y0 = std::floor(area.IT);
  const double nx = std::ceil(area.IR) - area.X0, ny = std::ceil(area.IB) - area.Y0;
  // The sprite table keeps every box within the cell maps; only positions so
  // far out that doubles lose whole units could exceed them.
  if (nx > MaxMaskCells || ny > MaxMaskCells) return false;
  area.W = static_cast<int>(nx);
  area.H = static_cast<int>(ny);
  TCellMap ma, mb;
  MapCells(A, MaskOf(A), area, ma);
  MapCells(B, MaskOf(B), area, mb);
  return AnyCellCoveredByBoth(ma, mb, area.W, area.H);
}

bool TGame::CanCollide(TObjKind AKind, TObjKind BKind) {
  switch (AKind) {
    case okShip:
      return IsAsteroid(BKind) || BKind == okPill || BKind == okEnemy ||
             BKind == okOncoming || BKind == okCrystal || BKind == okHunter ||
             BKind == okShot;
    case okAst1: case okAst2: case okAst3: case okAst4: case okOncoming:
      return BKind == okShip || BKind == okBubble || BKind == okEnemy;
    case okEnemy:
      return BKind == okPill || BKind == okBubble;
    case okHunter:
      return IsAsteroid(BKind) || BKind == okBubble;
    case okShot:
      return BKind == okShip || BKind == okBubble;
    default:
      return false;
  }
}

}  // namespace kometora
