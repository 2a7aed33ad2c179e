// A picture that a widget draws its content into once and shows on every
// paint: as many device pixels as the widget covers on its screen, drawn on
// in the widget's own (logical) pixels, so it stays sharp at every scale.
#pragma once

#include <QImage>

class QWidget;

namespace kometora {

// Opaque and not yet drawn on: the caller fills it first.
QImage WidgetPicture(const QWidget& AWidget);

}  // namespace kometora
