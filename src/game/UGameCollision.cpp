// Which instances touch: collision boxes first, then coverage masks taken
// from the pictures, cell by cell over the boxes' intersection.
#include <algorithm>
#include <array>
#include <cmath>

#include "UGame.h"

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
  const TSpriteDef& S = SpriteDef(I.Sprite);
  M.Mask = AMask;
  for (int c = 0; c < A.W; ++c) {
    const double CX = A.X0 + c + 0.5;
    const double PX = std::floor((CX - I.X) * I.XScale + S.XO);
    const bool In = A.IL <= CX && CX < A.IR && PX >= S.BL && PX <= S.BR;
    M.Col[c] = In ? static_cast<int>(PX) : -1;
  }
  for (int r = 0; r < A.H; ++r) {
    const double CY = A.Y0 + r + 0.5;
    const double PY = std::floor((CY - I.Y) + S.YO);
    const bool In = A.IT <= CY && CY < A.IB && PY >= S.BT && PY <= S.BB;
    M.Row[r] = In ? static_cast<int>(PY) * S.W : -1;
  }
}

bool AnyCellCoveredByBoth(const TCellMap& MA, const TCellMap& MB, int AW, int AH) {
  for (int r = 0; r < AH; ++r) {
    const int RA = MA.Row[r], RB = MB.Row[r];
    if (RA < 0 || RB < 0) continue;
    for (int c = 0; c < AW; ++c) {
      const int CA = MA.Col[c], CB = MB.Col[c];
      if (CA < 0 || CB < 0) continue;
      if ((!MA.Mask || MA.Mask[RA + CA]) && (!MB.Mask || MB.Mask[RB + CB]))
        return true;
    }
  }
  return false;
}

}  // namespace

void TGame::SetMask(TSpriteId ASprite, int AFrame, const TByteArr& AAlpha) {
  const TSpriteDef& S = SpriteDef(ASprite);
  const std::size_t Size = static_cast<std::size_t>(S.W) * S.H;
  if (S.Mask != TMaskKind::mkPrecise || AAlpha.size() < Size) return;
  // A frame number the sprite does not have would index outside its list.
  if (S.SepMasks && (AFrame < 0 || AFrame >= S.Frames)) return;
  const std::size_t Idx = S.SepMasks ? static_cast<std::size_t>(AFrame) : 0;
  auto& List = FMasks[static_cast<std::size_t>(ASprite)];
  if (List.size() < Idx + 1) List.resize(Idx + 1);
  TByteArr& Mask = List[Idx];
  if (Mask.size() != Size) Mask.assign(Size, 0);
  for (std::size_t i = 0; i < Size; ++i)
    if (AAlpha[i] != 0) Mask[i] = 1;
}

const std::uint8_t* TGame::MaskOf(const TInst& I) const {
  const TSpriteDef& S = SpriteDef(I.Sprite);
  if (S.Mask != TMaskKind::mkPrecise) return nullptr;
  const std::size_t F = S.SepMasks ? static_cast<std::size_t>(I.Frame()) : 0;
  const auto& List = FMasks[static_cast<std::size_t>(I.Sprite)];
  const std::size_t Size = static_cast<std::size_t>(S.W) * S.H;
  if (F >= List.size() || List[F].size() != Size) return nullptr;
  return List[F].data();
}

bool TGame::Collide(const TInst& A, const TInst& B) const {
  double AL, AT, AR, AB, BL, BT, BR, BB;
  BBox(A, AL, AT, AR, AB);
  BBox(B, BL, BT, BR, BB);
  TCellArea Area{std::max(AL, BL), std::max(AT, BT), std::min(AR, BR),
                 std::min(AB, BB), 0, 0, 0, 0};
  // Also rejects NaN positions.
  if (!(Area.IL < Area.IR) || !(Area.IT < Area.IB)) return false;
  const bool RectA = SpriteDef(A.Sprite).Mask == TMaskKind::mkRect;
  const bool RectB = SpriteDef(B.Sprite).Mask == TMaskKind::mkRect;
  if (RectA && RectB) return true;

  Area.X0 = std::floor(Area.IL);
  Area.Y0 = std::floor(Area.IT);
  const double NX = std::ceil(Area.IR) - Area.X0, NY = std::ceil(Area.IB) - Area.Y0;
  // The sprite table keeps every box within the cell maps; only positions so
  // far out that doubles lose whole units could exceed them.
  if (NX > MaxMaskCells || NY > MaxMaskCells) return false;
  Area.W = static_cast<int>(NX);
  Area.H = static_cast<int>(NY);
  TCellMap MA, MB;
  MapCells(A, MaskOf(A), Area, MA);
  MapCells(B, MaskOf(B), Area, MB);
  return AnyCellCoveredByBoth(MA, MB, Area.W, Area.H);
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
