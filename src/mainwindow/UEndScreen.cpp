/*
 * Draws the end screen: a gradient sky, the run's objects at their interpolated places, four
 * shadowed German lines and the score. Positions are given in a 1024-unit-wide layout shifted
 * right by FOff, so the text stays centred in a wider room.
 */
#include "mainwindow/UEndScreen.h"

#include <QPainter>
#include <QString>

#include <cstdint>

#include "game/UGame.h"
#include "mainwindow/UGameScreen.h"
#include "mainwindow/UKeyTable.h"
#include "mainwindow/URoomPainter.h"
#include "mainwindow/UScreenView.h"

namespace kometora {
namespace {

constexpr std::uint32_t EndTextColor = 0xFFFFFF80;
constexpr std::uint32_t EndSkyColor = 0xFF0000A0;
constexpr std::uint32_t EndShadowColor = 0xFF000000;

}  // namespace

TEndScreen::TEndScreen(const TRoomPainter& APen, const TScreenView& AView)
    : FPen(APen),
      FView(AView),
      FGame(*AView.Game),
      FOff(static_cast<float>(AView.Game->RoomW() - BaseRoomWidth) / 2) {}

void TEndScreen::Draw(QPainter& ACanvas) const {
  FPen.DrawGradient(ACanvas, FGame.RoomW(), EndSkyColor);
  // The time not yet stepped moves objects between steps, so the room keeps moving.
  DrawInstances(FPen, ACanvas, *FView.Assets, FGame, FView.Acc);
  // No explosions get their own sentence instead of reading "0-mal".
  const QString result =
      FGame.Figures().Exploded == 0
          ? QStringLiteral("Das Raumschiff ist kein einziges Mal explodiert!")
          : QStringLiteral("Das Raumschiff ist %1-mal explodiert.")
                .arg(FGame.Figures().Exploded);
  DrawEndLine(ACanvas, QStringLiteral("Das Asteroidenfeld wurde durchquert!"),
              120, 300);
  DrawEndLine(ACanvas, result, 130, 400);
  // Key names come from the key table, so the hints follow its bindings.
  DrawEndLine(ACanvas,
              QStringLiteral("Mit der %1 erneut starten.")
                  .arg(KeyName(TCommand::cmShowStart)),
              120, 550);
  DrawEndLine(ACanvas,
              QStringLiteral("Das Programm mit \u201E%1\u201C verlassen.")
                  .arg(KeyName(TCommand::cmAskProgram)),
              120, 650);
  // A width of 0 and no shadow: the score line is drawn unshrunk.
  FPen.DrawLabel(ACanvas,
                 QStringLiteral("Punkte:  ") + QString::number(FGame.Figures().Score),
                 FOff + 380, 10, FPen.FontEnd(), EndTextColor, 0);
}

void TEndScreen::DrawEndLine(QPainter& ACanvas, const QString& AText, float AX,
                             float AY) const {
  // At AX 120 in a 1280 room: 1280 - 120 - 128 - 20 = 1012 units.
  const float maxW = static_cast<float>(FGame.RoomW()) - AX - FOff - 20;
  const TTextShadow shadow{EndShadowColor, QPointF(7, 7)};
  FPen.DrawLabel(ACanvas, AText, AX + FOff, AY, FPen.FontEnd(), EndTextColor,
                 maxW, &shadow);
}

}  // namespace kometora
