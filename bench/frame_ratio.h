// What the frame benchmarks share: frame sizes from the height argument, a
// bare clear of the same surface measured in the same run, each frame's cost
// as a multiple of that clear ("x_clear"), and a table of the fastest
// repetitions printed at the end.
#pragma once

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kometora::bench {

// The frame's size from a benchmark's height argument (16:9).
inline QSize FrameSize(const benchmark::State& AState) {
  const int h = static_cast<int>(AState.range(0));
  return QSize(h * 16 / 9, h);
}

// The window's backing store on a 24-bit X display.
inline QImage Surface(const QSize& ASize) { return QImage(ASize, QImage::Format_RGB32); }

// Mean time of one iteration of a benchmark loop, in ns. Wall time: Qt
// spreads large fills over a pool of threads, and the frame is done when
// the last of them is.
template <typename TBody>
double TimedLoop(benchmark::State& AState, TBody ABody) {
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : AState) ABody();
  const std::chrono::duration<double, std::nano> d = std::chrono::steady_clock::now() - t0;
  return AState.iterations() > 0 ? d.count() / AState.iterations() : 0;
}

// Per height, every repetition of BM_Clear, which runs first; per frame kind
// and height, the fastest repetition: on a busy machine the least disturbed.
inline std::map<int, std::vector<double>> ClearNs;
inline std::map<std::pair<std::string, int>, double> BestNs;

inline double MedianClearNs(int AHeight) {
  std::vector<double> v = ClearNs[AHeight];
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

inline void Record(const std::string& AKind, int AHeight, double ANs) {
  auto [it, fresh] = BestNs.try_emplace({AKind, AHeight}, ANs);
  if (!fresh) it->second = std::min(it->second, ANs);
}

inline void SetRatio(benchmark::State& AState, const std::string& AKind, double ANs) {
  const int height = FrameSize(AState).height();
  Record(AKind, height, ANs);
  const double clear = MedianClearNs(height);
  if (clear > 0) AState.counters["x_clear"] = ANs / clear;
}

inline void PrintBestTable() {
  std::printf("\nFastest repetition of each frame, and its multiple of the "
              "fastest clear of its size:\n");
  std::map<std::string, std::map<int, double>> rows;
  for (const auto& [key, ns] : BestNs) rows[key.first][key.second] = ns;
  const auto& clear = rows["clear"];
  for (const auto& [kind, sizes] : rows) {
    std::printf("  %-18s", kind.c_str());
    for (const auto& [height, ns] : sizes) {
      const auto c = clear.find(height);
      std::printf("  %4dp %7.3f ms %5.2f x", height, ns / 1e6,
                  c != clear.end() ? ns / c->second : 0.0);
    }
    std::printf("\n");
  }
}

inline void BM_Clear(benchmark::State& AState) {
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

inline void FrameSizes(benchmark::internal::Benchmark* ABench) {
  ABench->Arg(1080)->Arg(2160)->Unit(benchmark::kMillisecond);
}

}  // namespace kometora::bench
