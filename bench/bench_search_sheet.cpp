// Frame cost of the search test at 1920 x 1080 and 3840 x 2160 (the
// argument is the height), offscreen, with the real pictures: the board as
// the window paints it in the middle of a test (half the targets ringed, a
// few misclicks), with and without its button, a click answered with the
// part of the frame it changes, the result view, and in
// the same run a bare clear of the same surface. Each reports its cost as a
// multiple of the clear of its size ("x_clear"), and a table at the end
// lists the fastest repetitions side by side.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "frame_ratio.h"
#include "searchtest/USearchMeasures.h"
#include "searchtestview/UResultView.h"
#include "searchtestview/USearchBoard.h"
#include "searchtest/USheetCode.h"

namespace kometora {
namespace {

using namespace bench;

constexpr TSheetCode BenchCode{CurrentLayoutVersion, 20261217};

// Half the targets found, three misclicks and a revisit.
struct TTest {
  TTest() : Sheet(*MakeSheet(BenchCode.Seed, BenchCode.Version)) {
    Record.Code = BenchCode;
    std::int32_t ms = 0;
    for (const TSymbol& s : Sheet.Symbols)
      if (IsTarget(s) && s.X < SheetWidth / 2) Click(ms += 700, s.X, s.Y);
    for (std::int32_t k = 0; k < 3; ++k) Click(ms += 400, 20 + k * 40, 20);
    Click(ms += 300, Sheet.Symbols[0].X, Sheet.Symbols[0].Y);
    Record.TotalMs = ms + 1000;
    Measures = ComputeMeasures(Sheet, Record);
  }
  void Click(std::int32_t AMs, std::int32_t AX, std::int32_t AY) {
    Record.Clicks.push_back(ClassifyClick(Sheet, Record.Clicks, AMs, AX, AY));
  }
  TSheet Sheet;
  TSearchRecord Record;
  TSearchMeasures Measures;
};

// The widget paints itself, with its children (the "Fertig" button, drawn
// by Qt's style) or without them.
void PaintLoop(benchmark::State& AState, const char* AKind, QWidget& AWidget,
               QWidget::RenderFlags AFlags = QWidget::DrawWindowBackground |
                                             QWidget::DrawChildren) {
  const QSize size = FrameSize(AState);
  AWidget.resize(size);
  QImage img = Surface(size);
  AWidget.render(&img);  // the pictures are scaled once per size, not here
  SetRatio(AState, AKind, TimedLoop(AState, [&] {
    AWidget.render(&img, QPoint(), QRegion(), AFlags);
    benchmark::DoNotOptimize(img.constBits());
  }));
}

// The whole board as an exposed window repaints it: the sheet, its marks
// and the button.
void BM_SheetWithMarks(benchmark::State& AState) {
  const TTest test;
  TSearchBoard board(test.Sheet, TSymbolImages(KOMETORA_ASSETS_DIR));
  board.ShowClicks(test.Record.Clicks);
  PaintLoop(AState, "sheet+button", board);
}

// The sheet and its marks alone.
void BM_SheetWithMarksAlone(benchmark::State& AState) {
  const TTest test;
  TSearchBoard board(test.Sheet, TSymbolImages(KOMETORA_ASSETS_DIR));
  board.ShowClicks(test.Record.Clicks);
  PaintLoop(AState, "sheet", board, QWidget::DrawWindowBackground);
}

// A click as the window answers it: classified, recorded, its ring drawn
// into the kept ground, and the part of the board it changes shown. Each
// click finds another target of the right half; when all are found the test
// starts again, outside the time taken.
void BM_ClickAndFrame(benchmark::State& AState) {
  TTest test;
  const std::vector<TClick> before = test.Record.Clicks;
  TSearchBoard board(test.Sheet, TSymbolImages(KOMETORA_ASSETS_DIR));
  board.ShowClicks(test.Record.Clicks);
  std::vector<const TSymbol*> right;
  for (const TSymbol& s : test.Sheet.Symbols)
    if (IsTarget(s) && s.X > SheetWidth / 2) right.push_back(&s);
  const QSize size = FrameSize(AState);
  board.resize(size);
  QImage img = Surface(size);
  board.render(&img);
  std::size_t next = 0;
  double ns = 0;
  for (auto _ : AState) {
    if (next == right.size()) {
      test.Record.Clicks = before;
      board.ShowClicks(test.Record.Clicks);
      board.render(&img);
      next = 0;
    }
    const TSymbol& target = *right[next++];
    const auto t0 = std::chrono::steady_clock::now();
    test.Click(60000, target.X, target.Y);
    board.ShowClicks(test.Record.Clicks);
    const TPixelPoint at = board.Placement().ToPixels(target.X, target.Y);
    board.render(&img, QPoint(), QRegion(board.ChangedByClick(QPointF(at.X, at.Y))));
    benchmark::DoNotOptimize(img.constBits());
    ns += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
  }
  SetRatio(AState, "click", AState.iterations() > 0 ? ns / AState.iterations() : 0);
}

void BM_ResultView(benchmark::State& AState) {
  const TTest test;
  TResultView view({test.Sheet, test.Record, test.Measures, "Benchmark"},
                   TSymbolImages(KOMETORA_ASSETS_DIR));
  PaintLoop(AState, "result", view);
}

}  // namespace
}  // namespace kometora

BENCHMARK(kometora::bench::BM_Clear)->Apply(kometora::bench::FrameSizes);
BENCHMARK(kometora::BM_SheetWithMarks)->Apply(kometora::bench::FrameSizes);
BENCHMARK(kometora::BM_SheetWithMarksAlone)->Apply(kometora::bench::FrameSizes);
BENCHMARK(kometora::BM_ClickAndFrame)->Apply(kometora::bench::FrameSizes);
BENCHMARK(kometora::BM_ResultView)->Apply(kometora::bench::FrameSizes);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  kometora::bench::PrintBestTable();
  benchmark::Shutdown();
  return 0;
}
