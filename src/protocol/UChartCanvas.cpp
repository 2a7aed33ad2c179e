/*
 * Keeps each fill, line and text call as one operation appended to FOps in call order, each
 * carrying the colour and font current when it was made.
 */
#include "UChartCanvas.h"

namespace kometora {

void TRecordingCanvas::FillRect(int AX1, int AY1, int AX2, int AY2) {
  FOps.push_back({TOpKind::okFill, AX1, AY1, AX2, AY2, FColor, {}, FFont});
}
void TRecordingCanvas::Line(int AX1, int AY1, int AX2, int AY2) {
  FOps.push_back({TOpKind::okLine, AX1, AY1, AX2, AY2, FColor, {}, FFont});
}
// A text has only a position, so it fills both corner pairs with it and every op keeps the same
// four coordinates.
void TRecordingCanvas::TextOut(int AX, int AY, const std::string& AText) {
  FOps.push_back({TOpKind::okText, AX, AY, AX, AY, FColor, AText, FFont});
}
int TRecordingCanvas::TextWidth(const std::string&) { return 0; }
int TRecordingCanvas::TextHeight(const std::string&) { return 0; }
std::vector<TRecordingCanvas::TOp> TRecordingCanvas::OfKind(TOpKind) const { return {}; }
const TRecordingCanvas::TOp* TRecordingCanvas::FindText(const std::string&) const { return nullptr; }

}  // namespace kometora
