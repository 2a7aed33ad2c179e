/*
 * Makes the dialog font, Segoe UI, at a pixel size and weight.
 */
#include "platform/UUiFont.h"

namespace kometora {

QFont UiFont(int APixels, bool ABold) {
  QFont font("Segoe UI");
  font.setPixelSize(APixels);
  font.setBold(ABold);
  return font;
}

}  // namespace kometora
