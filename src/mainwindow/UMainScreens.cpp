// The start screen (explanation, start and exit buttons, menu button,
// footer; it also sets the mouse's hit areas) and the end screen.
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <array>

#include "UAssets.h"
#include "UMain.h"
#include "UMainRender.h"
#include "UUserManager.h"

namespace kometora {

namespace {

// Colours are ARGB, as in the line table.
constexpr std::uint32_t StartTextColor = 0xFFFF5959;
constexpr std::uint32_t EndTextColor = 0xFFFFFF80;
// The hit areas take the start button as 96 units square, so at 0.7 it covers 67.2 units.
constexpr float StartScale = 0.7f;   // start buttons
constexpr float StartSize = 96 * StartScale;
// The exit hit area is 96 × 0.45 = 43.2 wide and 95 × 0.45 = 42.75 high.
constexpr float ExitScale = 0.45f;

// Which player option a line of the explanation needs.
enum class TLineNeeds { lnNothing, lnHunter, lnEmergency };

// One line of the start screen's explanation, with its picture in front.
struct TStartLine {
  // Decides through Shows whether the line is listed for the current player's options.
  TLineNeeds Needs;
  std::uint32_t Color;  // ARGB
  // False for the first line: it is drawn without a picture, even though Sprite is set.
  bool HasSprite;
  TSpriteId Sprite;
  float DY;             // picture below the line's top, room units before scaling
  float Scale;          // picture's, before scaling
  const char* Text;     // UTF-8; %1 stands for the run's minutes
};

using enum TLineNeeds;
using enum TSpriteId;

// clang-format off
constexpr std::array<TStartLine, 8> StartLines{{
    // Needs       Color       Picture Sprite       DY  Scale
    {lnNothing,   0xFFFFFF4F, false,  spShip,       0, 1,
     "Steuern Sie das Raumschiff %1 min. heil durch ein Asteroidenfeld"},
    {lnNothing,   0xFFFFFF4F, true,   spShip,      10, 1,
     "Steuern Sie das Schiff mit den Pfeiltasten hoch/runter oder mit A/Y"},
    {lnNothing,   0xFFFF8040, true,   spAst1,      10, 1,
     "<= Diesen Asteroiden muss man ausweichen."},
    {lnNothing,   0xFFDD6F00, true,   spOncoming,  10, 1,
     "Gelegentlich erscheinen schnelle Raumschiffe von vorne ..."},
    {lnNothing,   0xFFFF0000, true,   spEnemy,     10, 1,
     "... oder Raumschiffe von hinten."},
    {lnNothing,   0xFFC40000, true,   spPill,       0, 1,
     "Energiepillen aktivieren ein Schutzschild."},
    {lnHunter,    0xFFA0FF80, true,   spHunter,    10, 1,
     "Ein Ufo schießt gezielt - weichen Sie den Schüssen aus."},
    {lnEmergency, 0xFF80E8FF, true,   spCrystal,   14, 0.8f,
     "Selten kommt ein Kristall: Er bringt eine Notfallwaffe (Leertaste)."},
}};
// clang-format on

bool Shows(const TStartLine& ALine, const TPlayerOptions& AOpt) {
  // Hunter and emergency lines appear only when that option is on; all other lines always appear.
  switch (ALine.Needs) {
    case lnHunter: return AOpt.Hunter;
    case lnEmergency: return AOpt.Emergency;
    default: return true;
  }
}

QString TextOf(const TStartLine& ALine, const TPlayerOptions& AOpt) {
  const QString text = QString::fromUtf8(ALine.Text);
  // Only the first line holds %1; with 5 minutes it reads "... 5 min. heil ...".
  return text.contains(QStringLiteral("%1")) ? text.arg(AOpt.Minutes) : text;
}

}  // namespace

// Background first, then everything else on top. Besides drawing, it sets the FHit rectangles that
// clicks on the start screen are tested against.
void TFormMain::DrawStartScreen(QPainter& ACanvas, std::int32_t ARoomW) {
  DrawBackground(ACanvas, ARoomW);
  // The explanation, logo and footer keep their layout of the base width, centred.
  const float off = static_cast<float>(ARoomW - BaseRoomWidth) / 2;
  DrawLogo(ACanvas, off);
  DrawStartLines(ACanvas, ARoomW, off);
  DrawStartButtons(ACanvas, ARoomW);
  DrawMenuButton(ACanvas, ARoomW);
  DrawFooter(ACanvas, off);
}

void TFormMain::DrawBackground(QPainter& ACanvas, std::int32_t ARoomW) {
  const TImage* bg = FAssets->Background();
  if (bg == nullptr) return;
  // Tiled at one pixel per room unit, never stretched.
  for (std::int32_t x = 0; bg->Width > 0 && x < ARoomW; x += bg->Width)
    Render().Cache.DrawPicture(ACanvas, *bg,
                               QRectF(x, 0, bg->Width, bg->Height));
}

void TFormMain::DrawLogo(QPainter& ACanvas, float AOff) {
  const TImage* logo = FAssets->Logo();
  if (logo == nullptr) return;
  Render().Cache.DrawPicture(ACanvas, *logo,
                             QRectF(AOff + 100, 0, logo->Width, logo->Height));
}

void TFormMain::DrawStartLines(QPainter& ACanvas, std::int32_t ARoomW,
                               float AOff) {
  const int count = static_cast<int>(std::ranges::count_if(
      StartLines, [&](const TStartLine& ALine) { return Shows(ALine, FOpt); }));
  // With all 8 lines: 480 / 7 ≈ 68.6, under the 90 cap. With 6 lines: 480 / 5 = 96, capped to 90.
  // max(count − 1, 1) avoids a division by zero when a single line is shown.
  const float spacing =
      std::min(480.0f / static_cast<float>(std::max(count - 1, 1)), 90.0f);
  // Pictures shrink with the spacing but never grow: 68.6 / 85 ≈ 0.81, while 90 / 85 is held at 1.
  const float s = std::min(spacing / 85, 1.0f);
  int i = 0;
  for (const TStartLine& line : StartLines) {
    if (!Shows(line, FOpt)) continue;
    // Lines start at 150; i counts shown lines only, so hidden lines leave no gap.
    const float y = 150 + static_cast<float>(i++) * spacing;
    DrawLabel(ACanvas, TextOf(line, FOpt), AOff + 180, y, FFontStart, line.Color,
              static_cast<float>(ARoomW) - 190 - AOff);
    if (!line.HasSprite) continue;
    // The pill ignores its row's DY and Scale and uses s alone; at s ≈ 0.81 it moves right by
    // about 3 units.
    if (line.Sprite == TSpriteId::spPill)
      // Its origin is its top-left corner: shift it by about half of what
      // the scaling takes off its width.
      DrawSprite(ACanvas, line.Sprite, 0, AOff + 60 + (1 - s) * 16, y, s, s);
    else
      DrawSprite(ACanvas, line.Sprite, 0, AOff + 60, y + line.DY * s,
                 line.Scale * s, line.Scale * s);
  }
}

void TFormMain::DrawStartButtons(QPainter& ACanvas, std::int32_t ARoomW) {
  const float rw = static_cast<float>(ARoomW);
  const QString left = QStringLiteral("<= Start Neglect rechts");
  // Clicks on this label or the left button start Neglect on the right, as the label says (see
  // StartScreenCommand).
  DrawLabel(ACanvas, left, 80, 690, FFontStart, StartTextColor, 0);
  const float wl = TextWidth(left, FFontStart);
  // The hit area reaches 10 units beyond the text on each side and covers 680–730 vertically.
  FHitLeftText = TRectS{70, 680, 90 + wl, 730};

  const QString right = QStringLiteral("Start Neglect links =>");
  const float wr = TextWidth(right, FFontStart);
  // Right-aligned so that the text ends 80 units from the room's right edge.
  DrawLabel(ACanvas, right, rw - 80 - wr, 690, FFontStart, StartTextColor, 0);
  FHitRightText = TRectS{rw - 90 - wr, 680, rw - 70, 730};

  DrawSprite(ACanvas, TSpriteId::spStartButton, 0, 0, 672, StartScale,
             StartScale);
  FHitLeft = TRectS{0, 672, StartSize, 672 + StartSize};
  // A negative x scale mirrors the button, so it extends leftwards from rw − 4; its hit rectangle
  // therefore ends at rw − 4.
  DrawSprite(ACanvas, TSpriteId::spStartButton, 0, rw - 4, 672, -StartScale,
             StartScale);
  FHitRight = TRectS{rw - 4 - StartSize, 672, rw - 4, 672 + StartSize};

  DrawSprite(ACanvas, TSpriteId::spExitButton, 0, rw - 47, 0, ExitScale,
             ExitScale);
  // Drawn at rw − 47, so its right edge falls at about rw − 3.8.
  FHitExit = TRectS{rw - 47, 0, rw - 47 + 96 * ExitScale, 95 * ExitScale};
}

void TFormMain::DrawMenuButton(QPainter& ACanvas, std::int32_t ARoomW) {
  const float rw = static_cast<float>(ARoomW);
  // Matches the rounded rectangle drawn below: 40 × 38 at (rw − 98, 3).
  FHitMenu = TRectS{rw - 98, 3, rw - 58, 41};
  // save and restore keep the antialiasing, pen and brush set here from reaching later drawing.
  // FPaint is left with Stroke false.
  ACanvas.save();
  ACanvas.setRenderHint(QPainter::Antialiasing, FPaint.AntiAlias);
  FPaint.Stroke = false;
  FPaint.Color = 0x60FFFFFF;
  ACanvas.setPen(Qt::NoPen);
  ACanvas.setBrush(QColor::fromRgba(FPaint.Color));
  ACanvas.drawRoundedRect(QRectF(rw - 98, 3, 40, 38), 6, 6);
  FPaint.Stroke = true;
  FPaint.StrokeWidth = 3;
  FPaint.Color = 0xFF203050;
  QPen bar(QColor::fromRgba(FPaint.Color));
  bar.setWidthF(FPaint.StrokeWidth);
  ACanvas.setPen(bar);
  // Three bars 9 units apart and 20 units long form the menu symbol.
  for (const float y : {13.0f, 22.0f, 31.0f})
    ACanvas.drawLine(QPointF(rw - 88, y), QPointF(rw - 68, y));
  FPaint.Stroke = false;
  ACanvas.restore();
}

void TFormMain::DrawFooter(QPainter& ACanvas, float AOff) {
  // Without a user manager no footer is drawn.
  if (!FUsers) return;
  const QString text = QStringLiteral("Spieler: ") +
                       QString::fromStdString(FUsers->CurrentUser());
  // Centred under the explanation; a long name shrinks it, never cuts it.
  const float w = std::min(TextWidth(text, FFontSmall), 600.0f);
  DrawLabel(ACanvas, text, AOff + HalfBaseRoomWidth - w / 2, 742, FFontSmall,
            0xFFFFFFFF, 600);
}

void TFormMain::DrawEndScreen(QPainter& ACanvas) {
  // DrawEndLine reads FGame without checking it; it is only reached through this guard.
  if (!FGame) return;
  DrawGradient(ACanvas, FGame->RoomW(), 0xFF0000A0);
  DrawInstances(ACanvas);
  const float off = static_cast<float>(FGame->RoomW() - BaseRoomWidth) / 2;
  const QString result =
      FGame->Figures().Exploded == 0
          ? QStringLiteral("Das Raumschiff ist kein einziges Mal explodiert!")
          : QStringLiteral("Das Raumschiff ist %1-mal explodiert.")
                .arg(FGame->Figures().Exploded);
  DrawEndLine(ACanvas, QStringLiteral("Das Asteroidenfeld wurde durchquert!"),
              120, 300);
  DrawEndLine(ACanvas, result, 130, 400);
  DrawEndLine(ACanvas, QStringLiteral("Mit der Eingabetaste erneut starten."),
              120, 550);
  DrawEndLine(ACanvas,
              QStringLiteral("Das Programm mit \u201EEsc\u201C verlassen."),
              120, 650);
  DrawLabel(ACanvas,
            QStringLiteral("Punkte:  ") + QString::number(FGame->Figures().Score),
            off + 380, 10, FFontEnd, EndTextColor, 0);
}

void TFormMain::DrawEndLine(QPainter& ACanvas, const QString& AText, float AA,
                            float AB) {
  const float off = static_cast<float>(FGame->RoomW() - BaseRoomWidth) / 2;
  // Leaves a 20-unit margin at the right edge: for AA = 120 the text may run from 120 + off to
  // RoomW − 20.
  const float maxW = static_cast<float>(FGame->RoomW()) - AA - off - 20;
  // Every end line gets a black shadow offset 7 units right and down.
  const TTextShadow shadow{0xFF000000, QPointF(7, 7)};
  DrawLabel(ACanvas, AText, AA + off, AB, FFontEnd, EndTextColor, maxW,
            &shadow);
}

}  // namespace kometora
