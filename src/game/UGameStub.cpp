// Placeholder bodies so that users of the interface link while the
// simulation is being written.
#include "UGame.h"

#include <stdexcept>

namespace kometora {

// The room width is raised to at least 1024, and FK is its ratio to 1024. For example, 1280 gives
// FK 1.25, and 800 becomes 1024 with FK 1. A minute count below 1 becomes 10.
TGame::TGame(std::int32_t ARoomW, bool AReverse, std::int32_t AMinutes)
    : FRoomW(ARoomW < 1024 ? 1024 : ARoomW), FK(FRoomW / 1024.0),
      FReverse(AReverse), FMinutes(AMinutes < 1 ? 10 : AMinutes) {}
TGame::~TGame() = default;
void TGame::Configure(double, TDriftMode, bool, bool, bool) {}
void TGame::SetMask(TSpriteId, int, const TByteArr&) {}
void TGame::Start() {}
void TGame::Step() {}
bool TGame::FireWeapon() { return false; }
void TGame::FastForward(std::int32_t) {}
const TInstArray& TGame::DrawOrder() { return FDraw; }
bool TGame::BBox(const TInst&, double&, double&, double&, double&) const { return true; }
bool TGame::IsOutside(const TInst&) const { return false; }
bool TGame::Collide(const TInst&, const TInst&) const { return false; }
std::int32_t TGame::PlayedSeconds() const { return 0; }
double TGame::HudOffset() const { return 0; }
int TInst::Frame() const { return 0; }
// These return fixed values. For example, RandomReal gives 0, so every band height equals its
// band's base offset.
std::string FormatMinSec(std::int32_t) { return "0:00"; }
double RandomReal(double) { return 0; }
void RandomSeed(std::uint64_t) {}
const std::array<TSpriteDef, SpriteCount> SpriteDefs{};
const std::array<TSpriteId, ObjKindCount> KindSprite{};
const std::array<int, ObjKindCount> KindDepth{};

}  // namespace kometora
