// The game screen: sky, the game's objects between its last two steps, the
// head-up display, the weapon sign, the blast and the pause overlay.
#include <QColor>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "UGameMath.h"
#include "UMain.h"
#include "UMainRender.h"
#include "UNumberText.h"

namespace kometora {

namespace {

constexpr std::uint32_t HudColor = 0xFFFFFF80;
constexpr std::uint32_t WeaponColor = 0xFF80E8FF;

// Steps the picture is ahead of the latest step, from the time not yet stepped.
float StepsAhead(double AAccMs) {
  return static_cast<float>(AAccMs) / static_cast<float>(StepMs);
}

// The blinking bubble shows in the odd 5-step phases of its countdown.
bool BubbleHidden(const TInst& I) {
  return I.Kind == TObjKind::okBubble && I.Timer > 0 && (I.Timer / 5) % 2 == 0;
}

}  // namespace

void TFormMain::DrawGameScreen(QPainter& ACanvas) {
  if (!FGame) return;
  DrawGradient(ACanvas, FGame->RoomW(),
               FGame->Zeit() > 0 ? 0xFF000040 : 0xFF0000FF);
  DrawInstances(ACanvas);
  DrawHud(ACanvas);
  DrawWeaponSign(ACanvas);
  DrawBlast(ACanvas);
  if (FPaused) DrawPause(ACanvas);
}

void TFormMain::DrawInstances(QPainter& ACanvas) {
  if (!FGame) return;
  // How far the picture has got from the previous step to the latest one.
  const float t = std::clamp(StepsAhead(FAcc), 0.0f, 1.0f);
  for (const TInst* i : FGame->DrawOrder()) {
    if (BubbleHidden(*i)) continue;
    const double x = i->PrevX + (i->X - i->PrevX) * t;
    const double y = i->PrevY + (i->Y - i->PrevY) * t;
    DrawSprite(ACanvas, i->Sprite, i->Frame(), static_cast<float>(x),
               static_cast<float>(y), static_cast<float>(i->XScale), 1);
  }
}

void TFormMain::DrawHud(QPainter& ACanvas) {
  const float h = static_cast<float>(FGame->HudOffset());
  DrawLabel(ACanvas, QStringLiteral("Punkte:  ") + QString::number(FGame->Score()),
            h + 10, 10, FFontHud, HudColor, 0);
  if (FGame->Zeit() >= 0) {
    DrawLabel(ACanvas, QStringLiteral("Zeit: "), h + 150, 10, FFontHud,
              HudColor, 0);
    DrawLabel(ACanvas, QString::fromStdString(FormatMinSec(FGame->Zeit())),
              h + 200, 10, FFontHud, HudColor, 0);
  }
  DrawLabel(ACanvas,
            QStringLiteral("Explodiert: ") + QString::number(FGame->Exploded()),
            h + 300, 10, FFontHud, HudColor, 0);
}

void TFormMain::DrawWeaponSign(QPainter& ACanvas) {
  if (!FGame->WeaponReady()) return;
  const float x0 = FGame->Reverse() ? 20.0f
                                    : static_cast<float>(FGame->RoomW()) - 230;
  const int frames = SpriteDef(TSpriteId::spCrystal).Frames;
  const int frame = static_cast<int>((FGame->Steps() / 5) % frames);
  DrawSprite(ACanvas, TSpriteId::spCrystal, frame, x0 + 16, 18, 0.55f, 0.55f);
  DrawLabel(ACanvas, QStringLiteral("Notfallwaffe: Leertaste"), x0 + 34, 10,
            FFontHud, WeaponColor, 0);
}

void TFormMain::DrawBlast(QPainter& ACanvas) {
  if (FGame->BlastStep() < 0) return;
  const float b = static_cast<float>(FGame->BlastStep()) + StepsAhead(FAcc);
  const float roomW = static_cast<float>(FGame->RoomW());
  ACanvas.save();
  ACanvas.setRenderHint(QPainter::Antialiasing, true);
  if (b < 14) {
    const float strength = (1 - b / 14) * 0.55f;
    const auto alpha = static_cast<std::uint32_t>(RoundEvenChecked(strength * 255));
    if (alpha > 0)
      FillRoomRect(ACanvas, QRectF(0, 0, roomW, RoomHeight),
                   (alpha << 24) + 0xE8F8FF);
  }
  const float c = std::max(1 - b / 60, 0.0f);
  const auto ringAlpha = static_cast<std::uint32_t>(RoundEvenChecked(c * 230));
  // A ring without alpha leaves no trace: not drawing it is the same picture.
  if (ringAlpha > 0)
    Render().Cache.FillRing(ACanvas, QPointF(FGame->BlastX(), FGame->BlastY()),
                            b * 30 + 30, c * 18 + 4,
                            (ringAlpha << 24) | 0x80E0FF);
  ACanvas.restore();
}

void TFormMain::DrawPause(QPainter& ACanvas) {
  const float roomW = static_cast<float>(FGame->RoomW());
  FPaint.Stroke = false;
  FPaint.Color = 0xA0000010;
  FillRoomRect(ACanvas, QRectF(0, 0, roomW, RoomHeight), FPaint.Color);
  const QString pause = QStringLiteral("Pause");
  DrawLabel(ACanvas, pause, (roomW - TextWidth(pause, FFontPause)) / 2, 300,
            FFontPause, HudColor, 0);
  const QString resume = QStringLiteral("Weiter mit P");
  DrawLabel(ACanvas, resume, (roomW - TextWidth(resume, FFontStart)) / 2, 390,
            FFontStart, 0xFFFFFFFF, 0);
}

}  // namespace kometora
