/*
 * Draws the start screen onto a QPainter in room units and returns the click areas it placed. The
 * explanation comes from a constant table: a line tied to a player option shows only when that
 * option is on, and the gaps between lines shrink as more lines show. The logo, explanation and
 * footer sit in the base-width layout centred by FOff, while the start, exit and menu buttons keep
 * to the room's real edges. Each Draw works out the hit areas afresh from the view and pen given
 * at construction.
 */
#include "mainwindow/UStartScreen.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <array>

#include "assets/UAssets.h"
#include "mainwindow/URoomPainter.h"
#include "mainwindow/UScreenView.h"

namespace kometora {
namespace {

constexpr std::uint32_t StartTextColor = 0xFFFF5959;
// QColor::fromRgba reads these as ARGB, so the 0x60 alpha makes the menu face partly transparent.
constexpr std::uint32_t MenuFaceColor = 0x60FFFFFF;
constexpr std::uint32_t MenuBarColor = 0xFF203050;
constexpr float MenuBarWidth = 3;    // room units
constexpr float StartScale = 0.7f;   // start buttons
// Hit areas take the start picture as 96 units square, scaled: 96 × 0.7 = 67.2.
constexpr float StartSize = 96 * StartScale;
constexpr float ExitScale = 0.45f;

// Which player option a line of the explanation needs.
enum class TLineNeeds { lnNothing, lnHunter, lnEmergency };

// One line of the start screen's explanation, with its picture in front.
struct TStartLine {
  TLineNeeds Needs;
  std::uint32_t Color;  // ARGB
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
  // Lines marked lnNothing always show; the others follow their option.
  switch (ALine.Needs) {
    case lnHunter: return AOpt.Hunter;
    case lnEmergency: return AOpt.Emergency;
    default: return true;
  }
}

QString TextOf(const TStartLine& ALine, const TPlayerOptions& AOpt) {
  const QString text = QString::fromUtf8(ALine.Text);
  // Only text with a placeholder goes through arg, so plain lines never reach arg without a "%1"
  // to fill.
  return text.contains(QStringLiteral("%1")) ? text.arg(AOpt.Minutes) : text;
}

}  // namespace

// Keeps references to the pen and view, so both must outlive this screen.
TStartScreen::TStartScreen(const TRoomPainter& APen, const TScreenView& AView)
    : FPen(APen),
      FView(AView),
      FRoomW(static_cast<float>(AView.RoomW)),
      // The explanation, logo and footer keep their layout of the base
      // width, centred.
      FOff(static_cast<float>(AView.RoomW - BaseRoomWidth) / 2) {}

// The background goes first so everything else paints over it; the buttons and menu fill in the
// returned hits.
TStartHits TStartScreen::Draw(QPainter& ACanvas) const {
  TStartHits hits;
  DrawBackground(ACanvas);
  DrawLogo(ACanvas);
  DrawStartLines(ACanvas);
  DrawStartButtons(ACanvas, hits);
  hits.Menu = DrawMenuButton(ACanvas);
  DrawFooter(ACanvas);
  return hits;
}

void TStartScreen::DrawBackground(QPainter& ACanvas) const {
  const TImage* bg = FView.Assets->Background();
  if (bg == nullptr) return;
  // Tiled at one pixel per room unit, never stretched.
  for (std::int32_t x = 0; bg->Width > 0 && x < FView.RoomW; x += bg->Width)
    FPen.DrawPicture(ACanvas, *bg, QRectF(x, 0, bg->Width, bg->Height));
}

void TStartScreen::DrawLogo(QPainter& ACanvas) const {
  const TImage* logo = FView.Assets->Logo();
  if (logo == nullptr) return;
  FPen.DrawPicture(ACanvas, *logo,
                   QRectF(FOff + 100, 0, logo->Width, logo->Height));
}

void TStartScreen::DrawStartLines(QPainter& ACanvas) const {
  const TPlayerOptions& opt = FView.Opt;
  const int count = static_cast<int>(std::ranges::count_if(
      StartLines, [&](const TStartLine& ALine) { return Shows(ALine, opt); }));
  // 480 units are shared among the gaps. With 8 lines that is 480/7 ≈ 68.6 and s ≈ 0.81; with 6
  // lines it is 480/5 = 96, capped at 90, so s = 1. With one line or none, max keeps the divisor
  // at 1.
  const float spacing =
      std::min(480.0f / static_cast<float>(std::max(count - 1, 1)), 90.0f);
  const float s = std::min(spacing / 85, 1.0f);
  int i = 0;
  for (const TStartLine& line : StartLines) {
    if (!Shows(line, opt)) continue;
    // The last line starts at most 150 + 480 = 630, above the start buttons at 672.
    const float y = 150 + static_cast<float>(i++) * spacing;
    // The width limit lets the text run to 10 units short of the room's right edge.
    FPen.DrawLabel(ACanvas, TextOf(line, opt), FOff + 180, y, FPen.FontStart(),
                   line.Color, FRoomW - 190 - FOff);
    if (!line.HasSprite) continue;
    // The pill ignores DY and Scale; at s ≈ 0.81 it moves right by about 0.19 × 16 ≈ 3 units.
    if (line.Sprite == TSpriteId::spPill)
      // Its origin is its top-left corner: shift it by about half of what
      // the scaling takes off its width.
      FPen.DrawSprite(ACanvas, *FView.Assets, line.Sprite, 0,
                      FOff + 60 + (1 - s) * 16, y, s, s);
    else
      FPen.DrawSprite(ACanvas, *FView.Assets, line.Sprite, 0, FOff + 60,
                      y + line.DY * s, line.Scale * s, line.Scale * s);
  }
}

void TStartScreen::DrawStartButtons(QPainter& ACanvas, TStartHits& AHits) const {
  const float rw = FRoomW;
  const QFont& font = FPen.FontStart();
  const QString left = QStringLiteral("<= Start Neglect rechts");
  FPen.DrawLabel(ACanvas, left, 80, 690, font, StartTextColor, 0);
  const float wl = FPen.TextWidth(left, font);
  // The hit area reaches 10 units past the text on each side.
  AHits.LeftText = TRectS{70, 680, 90 + wl, 730};

  const QString right = QStringLiteral("Start Neglect links =>");
  const float wr = FPen.TextWidth(right, font);
  // Right-aligned, so the text ends 80 units from the right edge.
  FPen.DrawLabel(ACanvas, right, rw - 80 - wr, 690, font, StartTextColor, 0);
  AHits.RightText = TRectS{rw - 90 - wr, 680, rw - 70, 730};

  const TAssets& assets = *FView.Assets;
  FPen.DrawSprite(ACanvas, assets, TSpriteId::spStartButton, 0, 0, 672,
                  StartScale, StartScale);
  AHits.Left = TRectS{0, 672, StartSize, 672 + StartSize};
  // The negative x scale mirrors the button; its hit area takes the picture as reaching leftwards
  // from rw - 4.
  FPen.DrawSprite(ACanvas, assets, TSpriteId::spStartButton, 0, rw - 4, 672,
                  -StartScale, StartScale);
  AHits.Right = TRectS{rw - 4 - StartSize, 672, rw - 4, 672 + StartSize};

  FPen.DrawSprite(ACanvas, assets, TSpriteId::spExitButton, 0, rw - 47, 0,
                  ExitScale, ExitScale);
  // The rectangle takes the exit picture as 96 by 95 units, scaled by 0.45 to 43.2 by 42.75.
  AHits.Exit = TRectS{rw - 47, 0, rw - 47 + 96 * ExitScale, 95 * ExitScale};
}

// A light face with three dark bars; returns its area.
TRectS TStartScreen::DrawMenuButton(QPainter& ACanvas) const {
  const float rw = FRoomW;
  // save and restore keep the pen, brush and antialiasing from reaching the footer drawn next.
  ACanvas.save();
  ACanvas.setRenderHint(QPainter::Antialiasing, true);
  ACanvas.setPen(Qt::NoPen);
  ACanvas.setBrush(QColor::fromRgba(MenuFaceColor));
  ACanvas.drawRoundedRect(QRectF(rw - 98, 3, 40, 38), 6, 6);
  QPen bar(QColor::fromRgba(MenuBarColor));
  bar.setWidthF(MenuBarWidth);
  ACanvas.setPen(bar);
  for (const float y : {13.0f, 22.0f, 31.0f})
    ACanvas.drawLine(QPointF(rw - 88, y), QPointF(rw - 68, y));
  ACanvas.restore();
  // Matches the 40 by 38 rounded face drawn above.
  return TRectS{rw - 98, 3, rw - 58, 41};
}

void TStartScreen::DrawFooter(QPainter& ACanvas) const {
  const QString text = QStringLiteral("Spieler: ") +
                       QString::fromStdString(FView.Player);
  // Centred under the explanation; a long name shrinks it, never cuts it.
  const float w = std::min(FPen.TextWidth(text, FPen.FontSmall()), 600.0f);
  // The label is centred on the base layout's middle, and 600 is passed as its width limit.
  FPen.DrawLabel(ACanvas, text, FOff + HalfBaseRoomWidth - w / 2, 742, FPen.FontSmall(),
                 0xFFFFFFFF, 600);
}

}  // namespace kometora
