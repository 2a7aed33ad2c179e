/*
 * Stands in for a chart canvas by recording each fill, line and text as an operation with the
 * colour and font current at the call, instead of drawing. Text metrics come from the font's pixel
 * size alone: 0.6 em per code point and 1.25 em per line, both rounded up, so tests can work
 * geometry out by hand. Tests then filter the recorded operations by kind or look up the first
 * text by exact content.
 */
#include "recording_canvas.h"

#include <cmath>

namespace kometora {

namespace {

// Counts UTF-8 code points by skipping continuation bytes (10xxxxxx): "für" is four bytes but
// three code points, so an umlaut widens a text by one character.
std::size_t CodePoints(const std::string& AText) {
  std::size_t count = 0;
  for (const char c : AText)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

}  // namespace

void TRecordingCanvas::FillRect(int AX1, int AY1, int AX2, int AY2) {
  FOps.push_back({TOpKind::opFill, AX1, AY1, AX2, AY2, FColor, {}, FFont});
}

void TRecordingCanvas::Line(int AX1, int AY1, int AX2, int AY2) {
  FOps.push_back({TOpKind::opLine, AX1, AY1, AX2, AY2, FColor, {}, FFont});
}

void TRecordingCanvas::TextOut(int AX, int AY, const std::string& AText) {
  FOps.push_back({TOpKind::opText, AX, AY, AX, AY, FColor, AText, FFont});
}

int TRecordingCanvas::TextWidth(const std::string& AText) {
  return static_cast<int>(
      std::ceil(static_cast<double>(CodePoints(AText)) * 0.6 * FFont.PixelSize));
}

int TRecordingCanvas::TextHeight(const std::string&) {
  return static_cast<int>(std::ceil(1.25 * FFont.PixelSize));
}

std::vector<TRecordingCanvas::TOp> TRecordingCanvas::OfKind(TOpKind AKind) const {
  std::vector<TOp> result;
  for (const TOp& op : FOps)
    if (op.Kind == AKind) result.push_back(op);
  return result;
}

const TRecordingCanvas::TOp* TRecordingCanvas::FindText(
    const std::string& AText) const {
  for (const TOp& op : FOps)
    if (op.Kind == TOpKind::opText && op.Text == AText) return &op;
  return nullptr;
}

}  // namespace kometora
