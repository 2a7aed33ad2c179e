// Painters of the sprite frames. Each returns one frame at its table size.
#pragma once

#include <QImage>

#include <cstdint>

#include "game/UGame.h"

namespace kometora::art {

// Any frame of any sprite, AFrame in [0, Frames).
QImage PaintSprite(TSpriteId ASprite, int AFrame);

// ships.cpp
QImage PaintShip(int AFrame);
QImage PaintShipBlink(int AFrame);
QImage PaintEnemy(int AFrame);
QImage PaintOncoming(int AFrame);
QImage PaintHunter(int AFrame);

// rocks.cpp
QImage PaintAsteroid(TSpriteId ASprite, int AFrame);
QImage PaintDebris(int AFrame);
// A small lit stone of ASize x ASize pixels, its outline from ASeed.
QImage PaintStone(int ASize, std::uint64_t ASeed);

// effects.cpp
QImage PaintExplosion(int AFrame);
QImage PaintShot(int AFrame);
QImage PaintZap(int AFrame);
QImage PaintBubble();
QImage PaintPill(int AFrame);
QImage PaintCrystal(int AFrame);
QImage PaintStar(TSpriteId ASprite);

// screens.cpp
QImage PaintStartButton();
QImage PaintExitButton();
QImage PaintBackground();  // 1024 x 768, tiles horizontally
QImage PaintLogo();

}  // namespace kometora::art
