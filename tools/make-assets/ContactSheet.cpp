/*
 * Draws a contact sheet 1600 px wide with one labelled block per sprite. ContactSheet sums
 * BlockHeight over all sprites to size the image. PaintBlock then draws each block and returns the
 * next Y from the same BlockHeight, so both rely on one layout.
 */
#include "ContactSheet.h"

#include <QFont>

#include <algorithm>

#include "ArtCommon.h"

namespace kometora::art {

namespace {

constexpr int SheetW = 1600;
constexpr int Margin = 12;
constexpr int Gap = 6;
constexpr int LabelH = 22;

// Large frames are shown at half size so the explosion fits.
double ScaleOf(const TSpriteDef& D) { return D.W > 150 ? 0.5 : 1.0; }

// Example: a sprite with W=64 at full size gives Cell 70 and PerRow (1600-24)/70=22, so 30 frames
// take 2 rows. The height is 22 + 2*(H+6) + 12. A sprite with no frames gets only its label and
// margin.
int BlockHeight(const TSpriteDef& D) {
  const double S = ScaleOf(D);
  const int Cell = int(D.W * S) + Gap;
  const int PerRow = std::max(1, (SheetW - 2 * Margin) / Cell);
  const int Rows = (D.Frames + PerRow - 1) / PerRow;
  return LabelH + Rows * (int(D.H * S) + Gap) + Margin;
}

int PaintBlock(QPainter& P, int AY, const TSpriteDef& D,
               const std::vector<QImage>& AFrames) {
  P.setPen(QColor(220, 225, 240));
  P.drawText(Margin, AY + 15,
             QString("%1  %2 x %3, %4 frames")
                 .arg(D.FileName).arg(D.W).arg(D.H).arg(D.Frames));
  const double S = ScaleOf(D);
  const int CellW = int(D.W * S), CellH = int(D.H * S);
  int X = Margin, Y = AY + LabelH;
  for (const QImage& F : AFrames) {
    // Wraps to a new row when the next cell would cross the right margin.
    if (X + CellW > SheetW - Margin) {
      X = Margin;
      Y += CellH + Gap;
    }
    P.setPen(QColor(60, 70, 110));  // the frame's outline, for scale
    // The outline sits one pixel outside the cell so it never covers frame pixels.
    P.drawRect(X - 1, Y - 1, CellW + 1, CellH + 1);
    P.drawImage(QRectF(X, Y, CellW, CellH), F);
    X += CellW + Gap;
  }
  return AY + BlockHeight(D);
}

}  // namespace

QImage ContactSheet(const TAllFrames& AFrames) {
  int H = Margin;
  // The full height is known before the image exists, since a QImage cannot grow afterwards.
  for (const TSpriteDef& D : SpriteDefs) H += BlockHeight(D);
  QImage Sheet(SheetW, H, QImage::Format_ARGB32_Premultiplied);
  Sheet.fill(QColor(8, 11, 32));
  QPainter P;
  BeginPaint(P, Sheet);
  QFont F("DejaVu Sans");
  F.setPixelSize(13);
  P.setFont(F);
  int Y = Margin;
  for (int s = 0; s < SpriteCount; ++s)
    Y = PaintBlock(P, Y, SpriteDefs[std::size_t(s)], AFrames[std::size_t(s)]);
  return Sheet;
}

}  // namespace kometora::art
