// The typeface of the program's dialogs, at a size in pixels so that it
// looks the same at every screen resolution.
#pragma once

#include <QFont>

namespace kometora {

QFont UiFont(int APixels, bool ABold = false);

}  // namespace kometora
