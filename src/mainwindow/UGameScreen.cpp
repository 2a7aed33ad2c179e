#include "mainwindow/UGameScreen.h"

#include <QPainter>

#include <algorithm>
#include <vector>

#include "assets/UAssets.h"
#include "game/UGame.h"
#include "mainwindow/UKeyTable.h"
#include "base/UNumberText.h"
#include "render/URingFill.h"
#include "mainwindow/URoomPainter.h"
#include "mainwindow/UScreenView.h"

namespace kometora {
namespace {

constexpr std::uint32_t HudColor = 0xFFFFFF80;
constexpr std::uint32_t WeaponColor = 0xFF80E8FF;
constexpr std::uint32_t VeilColor = 0xA0000010;  // over a paused run

// Steps the picture is ahead of the latest step, from the time not yet stepped.
float StepsAhead(double AAccMs) {
  return static_cast<float>(AAccMs) / static_cast<float>(StepMs);
}

// The blinking bubble shows in the odd 5-step phases of its countdown.
bool BubbleHidden(const TInst& I) {
  return I.Kind == TObjKind::okBubble && I.Timer > 0 && (I.Timer / 5) % 2 == 0;
}

// The weapon's blast as it is drawn: a flash over the room that fades in
// 14 steps and a ring that grows and fades in 60. A colour (ARGB) is 0 when
// that part leaves no trace.
struct TBlastLook {
  std::uint32_t FlashColor = 0;
  std::uint32_t RingColor = 0;
  float RingRadius = 0, RingWidth = 0;
};

TBlastLook BlastLook(const TGame& AGame, double AAccMs) {
  if (AGame.BlastStep() < 0) return {};
  TBlastLook look;
  const float b = static_cast<float>(AGame.BlastStep()) + StepsAhead(AAccMs);
  if (b < 14) {
    const float strength = (1 - b / 14) * 0.55f;
    const auto alpha =
        static_cast<std::uint32_t>(RoundEvenChecked(strength * 255));
    if (alpha > 0) look.FlashColor = (alpha << 24) + 0xE8F8FF;
  }
  const float c = std::max(1 - b / 60, 0.0f);
  const auto ringAlpha = static_cast<std::uint32_t>(RoundEvenChecked(c * 230));
  if (ringAlpha > 0) look.RingColor = (ringAlpha << 24) | 0x80E0FF;
  look.RingRadius = b * 30 + 30;
  look.RingWidth = c * 18 + 4;
  return look;
}

}  // namespace

void DrawInstances(const TRoomPainter& APen, QPainter& ACanvas,
                   const TAssets& AAssets, const TGame& AGame, double AAccMs) {
  // How far the picture has got from the previous step to the latest one.
  const float t = std::clamp(StepsAhead(AAccMs), 0.0f, 1.0f);
  TConstInstArray order;
  AGame.DrawOrder(order);
  for (const TInst* i : order) {
    if (BubbleHidden(*i)) continue;
    const double x = i->PrevX + (i->X - i->PrevX) * t;
    const double y = i->PrevY + (i->Y - i->PrevY) * t;
    APen.DrawSprite(ACanvas, AAssets, i->Sprite, i->Frame(),
                    static_cast<float>(x), static_cast<float>(y),
                    static_cast<float>(i->XScale), 1);
  }
}

TGameScreen::TGameScreen(const TRoomPainter& APen, const TScreenView& AView)
    : FPen(APen), FView(AView), FGame(*AView.Game) {}

void TGameScreen::Draw(QPainter& ACanvas) const {
  const TBlastLook blast = BlastLook(FGame, FView.Acc);
  // The flash, and the veil of a pause, are laid over the scene as it is
  // drawn; a pause veils the blast's ring too, so then the veil follows it.
  const bool veilOverScene = FView.Paused && blast.RingColor == 0;
  std::vector<std::uint32_t> tints;
  if (blast.FlashColor != 0) tints.push_back(blast.FlashColor);
  if (veilOverScene) tints.push_back(VeilColor);
  DrawScene(ACanvas, tints);
  DrawRing(ACanvas);
  if (FView.Paused) DrawPause(ACanvas, !veilOverScene);
}

// Sky, objects, HUD and weapon sign, with ATints (ARGB) laid over them one
// after the other as whole-room fills would.
void TGameScreen::DrawScene(QPainter& ACanvas,
                            std::span<const std::uint32_t> ATints) const {
  const QRectF room(0, 0, FGame.RoomW(), RoomHeight);
  const std::uint32_t bottom = FGame.Zeit() > 0 ? 0xFF000040 : 0xFF0000FF;
  const QLinearGradient sky = SkyGradient(bottom);
  if (ATints.empty() || !TRenderCache::CanTintGradient(ACanvas, sky)) {
    FPen.DrawGradient(ACanvas, FGame.RoomW(), bottom);
    DrawSceneObjects(ACanvas);
    for (const std::uint32_t tint : ATints) FPen.FillRoomRect(ACanvas, room, tint);
    return;
  }
  // Tinted as they are drawn: a fill of the whole room afterwards would
  // cost several clears of the screen.
  TRenderCache& cache = FPen.Cache();
  cache.SetTints(ATints);
  struct TUntint {
    TRenderCache& Cache;
    ~TUntint() { Cache.SetTints({}); }
  } untint{cache};
  cache.FillTintedGradient(ACanvas, room, sky);
  DrawSceneObjects(ACanvas);
}

void TGameScreen::DrawSceneObjects(QPainter& ACanvas) const {
  DrawInstances(FPen, ACanvas, *FView.Assets, FGame, FView.Acc);
  DrawHud(ACanvas);
  DrawWeaponSign(ACanvas);
}

void TGameScreen::DrawHud(QPainter& ACanvas) const {
  const float h = static_cast<float>(FGame.HudOffset());
  const QFont& font = FPen.FontHud();
  FPen.DrawLabel(ACanvas, QStringLiteral("Punkte:  ") + QString::number(FGame.Figures().Score),
                 h + 10, 10, font, HudColor, 0);
  if (FGame.Zeit() >= 0) {
    FPen.DrawLabel(ACanvas, QStringLiteral("Zeit: "), h + 150, 10, font,
                   HudColor, 0);
    FPen.DrawLabel(ACanvas, QString::fromStdString(FormatMinSec(FGame.Zeit())),
                   h + 200, 10, font, HudColor, 0);
  }
  FPen.DrawLabel(ACanvas,
                 QStringLiteral("Explodiert: ") + QString::number(FGame.Figures().Exploded),
                 h + 300, 10, font, HudColor, 0);
}

void TGameScreen::DrawWeaponSign(QPainter& ACanvas) const {
  if (!FGame.WeaponReady()) return;
  const float x0 = FGame.Reverse() ? 20.0f
                                   : static_cast<float>(FGame.RoomW()) - 230;
  const int frames = SpriteDef(TSpriteId::spCrystal).Frames;
  const int frame = static_cast<int>((FGame.Steps() / 5) % frames);
  FPen.DrawSprite(ACanvas, *FView.Assets, TSpriteId::spCrystal, frame, x0 + 16,
                  18, 0.55f, 0.55f);
  FPen.DrawLabel(ACanvas,
                 QStringLiteral("Notfallwaffe: ") + KeyName(TCommand::cmFire),
                 x0 + 34, 10, FPen.FontHud(), WeaponColor, 0);
}

void TGameScreen::DrawRing(QPainter& ACanvas) const {
  const TBlastLook blast = BlastLook(FGame, FView.Acc);
  // A ring without alpha leaves no trace: not drawing it is the same picture.
  if (blast.RingColor == 0) return;
  ACanvas.save();
  ACanvas.setRenderHint(QPainter::Antialiasing, true);
  FillRing(ACanvas, QPointF(FGame.BlastX(), FGame.BlastY()), blast.RingRadius,
           blast.RingWidth, blast.RingColor);
  ACanvas.restore();
}

void TGameScreen::DrawPause(QPainter& ACanvas, bool AVeil) const {
  const float roomW = static_cast<float>(FGame.RoomW());
  if (AVeil) FPen.FillRoomRect(ACanvas, QRectF(0, 0, roomW, RoomHeight), VeilColor);
  const QString pause = QStringLiteral("Pause");
  FPen.DrawLabel(ACanvas, pause, (roomW - FPen.TextWidth(pause, FPen.FontPause())) / 2,
                 300, FPen.FontPause(), HudColor, 0);
  const QString resume = QStringLiteral("Weiter mit P");
  FPen.DrawLabel(ACanvas, resume,
                 (roomW - FPen.TextWidth(resume, FPen.FontStart())) / 2, 390,
                 FPen.FontStart(), 0xFFFFFFFF, 0);
}

}  // namespace kometora
