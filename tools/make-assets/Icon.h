// The program's icon in the sizes of the desktop's icon theme.
#pragma once

#include <QImage>

#include <array>

namespace kometora::art {

inline constexpr std::array<int, 6> IconSizes = {16, 32, 48, 64, 128, 256};

// The icon, ASize x ASize pixels, ASize one of IconSizes.
QImage PaintIcon(int ASize);

}  // namespace kometora::art
