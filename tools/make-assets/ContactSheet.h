#pragma once

#include <QImage>

#include <array>
#include <vector>

#include "game/UGame.h"

namespace kometora::art {

using TAllFrames = std::array<std::vector<QImage>, SpriteCount>;

// Every sprite with all its frames on the game's dark sky, one block per
// sprite with its file name, size and frame count.
QImage ContactSheet(const TAllFrames& AFrames);

}  // namespace kometora::art
