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

#include "UCancelMeasures.h"
#include "UResultView.h"
#include "USearchBoard.h"
#include "USheetCode.h"

namespace kometora {
namespace {

constexpr TSheetCode BenchCode{CurrentLayoutVersion, 20261217};

QSize FrameSize(const benchmark::State& AState) {
  const int h = static_cast<int>(AState.range(0));
  return QSize(h * 16 / 9, h);
}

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
  TCancelRecord Record;
  TCancelMeasures Measures;
};

QImage Surface(const QSize& ASize) { return QImage(ASize, QImage::Format_RGB32); }

template <typename TBody>
double TimedLoop(benchmark::State& AState, TBody ABody) {
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : AState) ABody();
  const std::chrono::duration<double, std::nano> d = std::chrono::steady_clock::now() - t0;
  return AState.iterations() > 0 ? d.count() / AState.iterations() : 0;
}

std::map<int, std::vector<double>> ClearNs;
std::map<std::pair<const char*, int>, double> BestNs;

void Record(const char* AKind, int AHeight, double ANs) {
  auto [it, fresh] = BestNs.try_emplace({AKind, AHeight}, ANs);
  if (!fresh) it->second = std::min(it->second, ANs);
}

void SetRatio(benchmark::State& AState, const char* AKind, double ANs) {
  const int height = FrameSize(AState).height();
  Record(AKind, height, ANs);
  std::vector<double> clears = ClearNs[height];
  if (clears.empty()) return;
  std::nth_element(clears.begin(), clears.begin() + clears.size() / 2, clears.end());
  AState.counters["x_clear"] = ANs / clears[clears.size() / 2];
}

void PrintBestTable() {
  std::printf("\nFastest repetition of each frame, and its multiple of the fastest clear "
              "of its size:\n");
  std::map<std::string, std::map<int, double>> rows;
  for (const auto& [key, ns] : BestNs) rows[key.first][key.second] = ns;
  const auto& clear = rows["clear"];
  for (const auto& [kind, sizes] : rows) {
    std::printf("  %-14s", kind.c_str());
    for (const auto& [height, ns] : sizes) {
      const auto c = clear.find(height);
      std::printf("  %4dp %7.3f ms %5.2f x", height, ns / 1e6,
                  c != clear.end() ? ns / c->second : 0.0);
    }
    std::printf("\n");
  }
}

void BM_Clear(benchmark::State& AState) {
  const QSize size = FrameSize(AState);
  QImage img = Surface(size);
  ClearNs[size.height()].push_back(TimedLoop(AState, [&] {
    QPainter p(&img);
    p.fillRect(QRect(QPoint(0, 0), size), Qt::black);
    p.end();
    benchmark::DoNotOptimize(img.constBits());
  }));
  Record("clear", size.height(), ClearNs[size.height()].back());
}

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
  TSearchBoard board(test.Sheet, test.Record.Clicks, KOMETORA_ASSETS_DIR);
  PaintLoop(AState, "sheet+button", board);
}

// The sheet and its marks alone.
void BM_SheetWithMarksAlone(benchmark::State& AState) {
  const TTest test;
  TSearchBoard board(test.Sheet, test.Record.Clicks, KOMETORA_ASSETS_DIR);
  PaintLoop(AState, "sheet", board, QWidget::DrawWindowBackground);
}

// A click as the window answers it: classified, recorded, and the part of
// the board it changes drawn anew.
void BM_ClickAndFrame(benchmark::State& AState) {
  TTest test;
  const std::vector<TClick> before = test.Record.Clicks;
  TSearchBoard board(test.Sheet, test.Record.Clicks, KOMETORA_ASSETS_DIR);
  const TSymbol& right = *std::find_if(test.Sheet.Symbols.begin(), test.Sheet.Symbols.end(),
                                       [](const TSymbol& s) { return IsTarget(s) && s.X > SheetWidth / 2; });
  const QSize size = FrameSize(AState);
  board.resize(size);
  QImage img = Surface(size);
  board.render(&img);
  const TPixelPoint at = board.Placement().ToPixels(right.X, right.Y);
  const QRegion changed(board.ChangedByClick(QPointF(at.X, at.Y)));
  SetRatio(AState, "click", TimedLoop(AState, [&] {
    test.Record.Clicks.resize(before.size());
    test.Click(60000, right.X, right.Y);
    board.render(&img, QPoint(), changed);
    benchmark::DoNotOptimize(img.constBits());
  }));
}

void BM_ResultView(benchmark::State& AState) {
  const TTest test;
  TResultView view({test.Sheet, test.Record, test.Measures, "Benchmark"}, KOMETORA_ASSETS_DIR);
  PaintLoop(AState, "result", view);
}

}  // namespace
}  // namespace kometora

void FrameSizes(benchmark::internal::Benchmark* ABench) {
  ABench->Arg(1080)->Arg(2160)->Unit(benchmark::kMillisecond);
}

BENCHMARK(kometora::BM_Clear)->Apply(FrameSizes);
BENCHMARK(kometora::BM_SheetWithMarks)->Apply(FrameSizes);
BENCHMARK(kometora::BM_SheetWithMarksAlone)->Apply(FrameSizes);
BENCHMARK(kometora::BM_ClickAndFrame)->Apply(FrameSizes);
BENCHMARK(kometora::BM_ResultView)->Apply(FrameSizes);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  kometora::PrintBestTable();
  benchmark::Shutdown();
  return 0;
}
