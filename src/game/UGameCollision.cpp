// Which instances touch: collision boxes first, then coverage masks taken
// from the pictures, cell by cell over the boxes' intersection.
#include <algorithm>
#include <array>
#include <cmath>

#include "UGame.h"

namespace kometora {

namespace {

using enum TObjKind;

// Cells of an intersection that a precise sprite can span (its box is at
// most 106 wide, one more for a fractional start).
constexpr int MaxCells = 128;

// How one instance answers MaskPixel for the cells of an intersection, worked
// out per column and per row so the cell loop only looks bytes up.
struct TCellMap {
  const std::uint8_t* Mask = nullptr;  // null: covered wherever the box is
  std::array<int, MaxCells> Col;       // frame column, or -1 outside
  std::array<int, MaxCells> Row;       // frame row times W, or -1 outside
};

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

bool TGame::MaskPixel(const TInst& I, double AWX, double AWY) const {
  const TSpriteDef& S = SpriteDef(I.Sprite);
  const double PX = std::floor((AWX - I.X) * I.XScale + S.XO);
  const double PY = std::floor((AWY - I.Y) + S.YO);
  if (!(PX >= S.BL && PX <= S.BR && PY >= S.BT && PY <= S.BB)) return false;
  if (S.Mask == TMaskKind::mkRect) return true;
  const std::size_t F = S.SepMasks ? static_cast<std::size_t>(I.Frame()) : 0;
  const auto& List = FMasks[static_cast<std::size_t>(I.Sprite)];
  const std::size_t Size = static_cast<std::size_t>(S.W) * S.H;
  if (F >= List.size() || List[F].size() != Size) return true;
  return List[F][static_cast<std::size_t>(PY) * S.W + static_cast<std::size_t>(PX)] != 0;
}

bool TGame::Collide(const TInst& A, const TInst& B) const {
  double AL, AT, AR, AB, BL, BT, BR, BB;
  BBox(A, AL, AT, AR, AB);
  BBox(B, BL, BT, BR, BB);
  const double IL = std::max(AL, BL), IR = std::min(AR, BR);
  const double IT = std::max(AT, BT), IB = std::min(AB, BB);
  if (!(IL < IR) || !(IT < IB)) return false;  // also rejects NaN positions
  const bool RectA = SpriteDef(A.Sprite).Mask == TMaskKind::mkRect;
  const bool RectB = SpriteDef(B.Sprite).Mask == TMaskKind::mkRect;
  if (RectA && RectB) return true;

  const double X0 = std::floor(IL), Y0 = std::floor(IT);
  const double NX = std::ceil(IR) - X0, NY = std::ceil(IB) - Y0;
  if (NX > MaxCells || NY > MaxCells) {
    // Not reachable with the sprite table; kept exact all the same.
    for (double y = Y0; y < Y0 + NY; ++y)
      for (double x = X0; x < X0 + NX; ++x) {
        const double CX = x + 0.5, CY = y + 0.5;
        if (IL <= CX && CX < IR && IT <= CY && CY < IB &&
            MaskPixel(A, CX, CY) && MaskPixel(B, CX, CY))
          return true;
      }
    return false;
  }
  const int W = static_cast<int>(NX), H = static_cast<int>(NY);

  // Same arithmetic as MaskPixel, once per column and row.
  auto Build = [&](const TInst& I, TCellMap& M) {
    const TSpriteDef& S = SpriteDef(I.Sprite);
    M.Mask = nullptr;
    if (S.Mask == TMaskKind::mkPrecise) {
      const std::size_t F = S.SepMasks ? static_cast<std::size_t>(I.Frame()) : 0;
      const auto& List = FMasks[static_cast<std::size_t>(I.Sprite)];
      if (F < List.size() && List[F].size() == static_cast<std::size_t>(S.W) * S.H)
        M.Mask = List[F].data();
    }
    for (int c = 0; c < W; ++c) {
      const double CX = X0 + c + 0.5;
      const double PX = std::floor((CX - I.X) * I.XScale + S.XO);
      const bool In = IL <= CX && CX < IR && PX >= S.BL && PX <= S.BR;
      M.Col[c] = In ? static_cast<int>(PX) : -1;
    }
    for (int r = 0; r < H; ++r) {
      const double CY = Y0 + r + 0.5;
      const double PY = std::floor((CY - I.Y) + S.YO);
      const bool In = IT <= CY && CY < IB && PY >= S.BT && PY <= S.BB;
      M.Row[r] = In ? static_cast<int>(PY) * S.W : -1;
    }
  };
  TCellMap MA, MB;
  Build(A, MA);
  Build(B, MB);
  for (int r = 0; r < H; ++r) {
    const int RA = MA.Row[r], RB = MB.Row[r];
    if (RA < 0 || RB < 0) continue;
    for (int c = 0; c < W; ++c) {
      const int CA = MA.Col[c], CB = MB.Col[c];
      if (CA < 0 || CB < 0) continue;
      if ((!MA.Mask || MA.Mask[RA + CA]) && (!MB.Mask || MB.Mask[RB + CB]))
        return true;
    }
  }
  return false;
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
