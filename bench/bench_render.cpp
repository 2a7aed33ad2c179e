// Frame cost of the main window at 1920 x 1080 and 3840 x 2160 (the argument
// is the height), offscreen, with the real assets: a game frame at a busy
// moment (many objects, the bubble, the HUD and the weapon sign), the same
// moment with a fresh blast of the weapon (flash and ring) and under the
// pause veil, the end and start screens, and in the same run a bare clear of
// the same surface. Each frame also reports its cost as a multiple of the
// clear of its size ("x_clear").
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game_probe.h"
#include "painter_driver.h"
#include "UAssets.h"
#include "UGameScreen.h"
#include "UScreenPainter.h"
#include "UScreenView.h"

namespace kometora {

// The shared driver with the benchmark's scenes: a busy run, the time since
// the last step, the pause, the end and start screens, and the game's
// objects drawn alone.
class TPainterDriver : public test::TPainterDriver {
 public:
  using test::TPainterDriver::TPainterDriver;

  TGame& NewGame(std::int32_t ARoomW) {
    RandomSeed(7);
    Game = std::make_unique<TGame>(ARoomW, false, 10);
    Game->Configure(1.0, TDriftMode::dmNormal, true, true, true);
    Assets.ApplyMasks(*Game);
    Game->Start();
    View.Screen = TScreenKind::scGame;
    return *Game;
  }
  void SetAcc(double AAcc) { View.Acc = AAcc; }
  double Acc() const { return View.Acc; }
  void SetPaused(bool APaused) { View.Paused = APaused; }
  std::size_t LiveObjects() const {
    TConstInstArray order;
    Game->DrawOrder(order);
    return order.size();
  }
  void ShowEnd() { View.Screen = TScreenKind::scEnd; }
  void ShowStart() {
    View.Screen = TScreenKind::scStart;
    Game.reset();
  }
  void Draw(QPainter& P, const QRectF& ADest) { DrawFrame(P, ADest); }
  double CacheMB() const { return Painter.CacheBytes() / 1048576.0; }

  // The game's objects alone, under the room transform of the last frame:
  // through the prepared pictures, or each scaled at draw time.
  void RoomTransform(QPainter& P) const {
    P.translate(Place().OX, Place().OY);
    P.scale(Place().Scale, Place().Scale);
  }
  void Instances(QPainter& P) const {
    RoomTransform(P);
    DrawInstances(Pen(), P, Assets, *Game, View.Acc);
  }
  void InstancesScaled(QPainter& P) const {
    RoomTransform(P);
    P.setRenderHint(QPainter::SmoothPixmapTransform);
    const float t = static_cast<float>(View.Acc / StepMs);
    TConstInstArray order;
    Game->DrawOrder(order);
    for (const TInst* i : order) {
      const TImage* img = Assets.Frame(i->Sprite, i->Frame());
      if (img == nullptr) continue;
      const TSpriteDef& d = SpriteDef(i->Sprite);
      P.save();
      P.translate(i->PrevX + (i->X - i->PrevX) * t,
                  i->PrevY + (i->Y - i->PrevY) * t);
      P.scale(i->XScale, 1);
      P.drawImage(QRectF(-d.XO, -d.YO, d.W, d.H), ToQImage(*img));
      P.restore();
    }
  }
};

namespace {

// The frame's size from a benchmark's height argument (16:9).
QSize FrameSize(const benchmark::State& AState) {
  const int h = static_cast<int>(AState.range(0));
  return QSize(h * 16 / 9, h);
}

struct TScene {
  std::unique_ptr<TPainterDriver> Probe;

  TScene() {
    Probe = std::make_unique<TPainterDriver>(KOMETORA_ASSETS_DIR);
    Probe->SetPlayer("Benchmark");
  }

  // Two minutes into a run with every option on: a full asteroid field.
  // Then the bubble around the ship and, with ABlastAge >= 2, the weapon
  // fired that many steps ago.
  void BusyGame(const QSize& ASize, int ABlastAge = -1) {
    Probe->SetClient(ASize.width(), ASize.height());
    Probe->SetPaused(false);
    TGame& g = Probe->NewGame(FittedRoomWidth(
        true, static_cast<float>(ASize.width()), static_cast<float>(ASize.height())));
    TGameProbe::Invulnerable(g) = true;
    for (int i = 0; i < 120 * StepsPerSecond; ++i) g.Step();
    TGameProbe::Invulnerable(g) = false;
    if (TInst* ship = TGameProbe::FindShip(g))
      TGameProbe::Create(g, TObjKind::okBubble, ship->X, ship->Y);
    TGameProbe::Weapon(g) = true;
    g.Step();  // the weapon sign shows in this frame's HUD
    TGameProbe::Weapon(g) = true;
    if (ABlastAge >= 2) g.FireWeapon();
    for (int i = 0; i < std::max(ABlastAge, 2); ++i) g.Step();
    TGameProbe::Weapon(g) = true;
    Probe->SetAcc(6.25);  // half-way between two steps
  }
};

// Made by the first benchmark that needs it; freed before the application.
std::unique_ptr<TScene> TheScene;

TScene& Scene() {
  if (!TheScene) TheScene = std::make_unique<TScene>();
  return *TheScene;
}

QImage Surface(const QSize& ASize) {
  // The window's backing store on a 24-bit X display.
  return QImage(ASize, QImage::Format_RGB32);
}

// Mean time of one iteration of a benchmark loop, in ns. Wall time: Qt
// spreads large fills over a pool of threads, and the frame is done when
// the last of them is.
template <typename TBody>
double TimedLoop(benchmark::State& AState, TBody ABody) {
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : AState) ABody();
  const std::chrono::duration<double, std::nano> d =
      std::chrono::steady_clock::now() - t0;
  return AState.iterations() > 0 ? d.count() / AState.iterations() : 0;
}

// Per height, every repetition of BM_Clear, which runs first.
std::map<int, std::vector<double>> ClearNs;

double MedianClearNs(int AHeight) {
  std::vector<double> v = ClearNs[AHeight];
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

// Per frame kind and height, the fastest repetition: on a busy machine the
// least disturbed one. Printed as a table at the end.
std::map<std::pair<QString, int>, double> BestNs;

void Record(const QString& AKind, int AHeight, double ANs) {
  auto [it, fresh] = BestNs.try_emplace({AKind, AHeight}, ANs);
  if (!fresh) it->second = std::min(it->second, ANs);
}

void SetRatio(benchmark::State& AState, const QString& AKind, double ANs) {
  const int height = FrameSize(AState).height();
  Record(AKind, height, ANs);
  const double clear = MedianClearNs(height);
  if (clear > 0) AState.counters["x_clear"] = ANs / clear;
}

void PrintBestTable() {
  std::printf("\nFastest repetition of each frame, and its multiple of the "
              "fastest clear of its size:\n");
  std::map<QString, std::map<int, double>> rows;
  for (const auto& [key, ns] : BestNs) rows[key.first][key.second] = ns;
  const auto& clear = rows[QStringLiteral("clear")];
  for (const auto& [kind, sizes] : rows) {
    std::printf("  %-18s", qPrintable(kind));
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
  Record(QStringLiteral("clear"), size.height(), ClearNs[size.height()].back());
}

QString ScreensFolder;  // --screens=DIR: keep the frames measured, as PNG

// With AOtherAcc >= 0 the frames alternate between the scene's time and
// AOtherAcc ms after its step: what changes from frame to frame is drawn
// anew in each.
void FrameLoop(benchmark::State& AState, const QString& AName,
               double AOtherAcc = -1) {
  TScene& s = Scene();
  const QSize size = FrameSize(AState);
  const QRectF dest(QPointF(0, 0), QSizeF(size));
  QImage img = Surface(size);
  {
    QPainter warm(&img);  // prepares the pictures of this scale once
    s.Probe->Draw(warm, dest);
  }
  if (!ScreensFolder.isEmpty())
    img.save(QStringLiteral("%1/%2-%3.png")
                 .arg(ScreensFolder, AName)
                 .arg(size.height()));
  const double acc = s.Probe->Acc();
  bool other = false;
  SetRatio(AState, AName, TimedLoop(AState, [&] {
    if (AOtherAcc >= 0) s.Probe->SetAcc((other = !other) ? AOtherAcc : acc);
    QPainter p(&img);
    s.Probe->Draw(p, dest);
    p.end();
    benchmark::DoNotOptimize(img.constBits());
  }));
}

// The busy moment of a run as it moves on.
void BM_GameFrame(benchmark::State& AState) {
  Scene().BusyGame(FrameSize(AState));
  AState.counters["objects"] =
      static_cast<double>(Scene().Probe->LiveObjects());
  FrameLoop(AState, QStringLiteral("game"));
}

// The same moment the second argument's steps after the weapon fired: at 2
// the flash over the whole room and a small ring, at 12 the fading flash
// and a large ring, at 40 a ring wider than the screen. The frames
// alternate between two moments half a step apart, as the blast moves on.
void BM_BlastFrame(benchmark::State& AState) {
  const int age = static_cast<int>(AState.range(1));
  Scene().BusyGame(FrameSize(AState), age);
  FrameLoop(AState, QStringLiteral("blast-%1").arg(age), 0);
}

// The same moment paused: the veil and its two texts over it.
void BM_PauseFrame(benchmark::State& AState) {
  Scene().BusyGame(FrameSize(AState));
  Scene().Probe->SetPaused(true);
  FrameLoop(AState, QStringLiteral("pause"));
  Scene().Probe->SetPaused(false);
}

// Only the objects of the busy moment (no sky, HUD or blast), prepared
// pictures against scaling each at draw time.
void ObjectsLoop(benchmark::State& AState, bool APrepared) {
  TScene& s = Scene();
  const QSize size = FrameSize(AState);
  s.BusyGame(size);
  QImage img = Surface(size);
  {
    QPainter warm(&img);
    s.Probe->Draw(warm, QRectF(QPointF(0, 0), QSizeF(size)));
  }
  SetRatio(AState,
           APrepared ? QStringLiteral("objects prepared")
                     : QStringLiteral("objects scaled"),
           TimedLoop(AState, [&] {
    QPainter p(&img);
    p.fillRect(QRect(QPoint(0, 0), size), Qt::black);
    if (APrepared)
      s.Probe->Instances(p);
    else
      s.Probe->InstancesScaled(p);
    p.end();
    benchmark::DoNotOptimize(img.constBits());
  }));
  AState.counters["cache_MB"] = s.Probe->CacheMB();
}

void BM_ObjectsPrepared(benchmark::State& AState) { ObjectsLoop(AState, true); }
void BM_ObjectsScaledAtDrawTime(benchmark::State& AState) {
  ObjectsLoop(AState, false);
}

// The end screen is drawn every frame too: the end room keeps moving.
void BM_EndFrame(benchmark::State& AState) {
  Scene().BusyGame(FrameSize(AState));
  Scene().Probe->ShowEnd();
  FrameLoop(AState, QStringLiteral("end"));
}

void BM_StartFrame(benchmark::State& AState) {
  const QSize size = FrameSize(AState);
  Scene().Probe->SetClient(size.width(), size.height());
  Scene().Probe->ShowStart();
  FrameLoop(AState, QStringLiteral("start"));
}

}  // namespace
}  // namespace kometora

// Full HD and 4K, each against the clear of its size.
void FrameSizes(benchmark::internal::Benchmark* ABench) {
  ABench->Arg(1080)->Arg(2160)->Unit(benchmark::kMillisecond);
}

BENCHMARK(kometora::BM_Clear)->Apply(FrameSizes);
BENCHMARK(kometora::BM_GameFrame)->Apply(FrameSizes);
BENCHMARK(kometora::BM_BlastFrame)
    ->ArgsProduct({{1080, 2160}, {2, 12, 40}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(kometora::BM_PauseFrame)->Apply(FrameSizes);
BENCHMARK(kometora::BM_EndFrame)->Apply(FrameSizes);
BENCHMARK(kometora::BM_StartFrame)->Apply(FrameSizes);
BENCHMARK(kometora::BM_ObjectsPrepared)->Apply(FrameSizes);
BENCHMARK(kometora::BM_ObjectsScaledAtDrawTime)->Apply(FrameSizes);

// Without a --benchmark_repetitions of the caller's, every row is measured
// five times and reported as mean, median and spread: the machines that run
// this are shared.
std::vector<char*> WithRepetitions(int argc, char** argv) {
  static std::string Repetitions = "--benchmark_repetitions=5";
  static std::string AggregatesOnly = "--benchmark_report_aggregates_only=true";
  std::vector<char*> args(argv, argv + argc);
  const bool own = std::any_of(args.begin(), args.end(), [](const char* a) {
    return std::string(a).starts_with("--benchmark_repetitions");
  });
  if (!own) {
    args.push_back(Repetitions.data());
    args.push_back(AggregatesOnly.data());
  }
  return args;
}

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  for (int i = 1; i < argc; ++i)
    if (QString arg = QString::fromLocal8Bit(argv[i]);
        arg.startsWith(QStringLiteral("--screens=")))
      kometora::ScreensFolder = arg.mid(10);
  std::vector<char*> args = WithRepetitions(argc, argv);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  kometora::PrintBestTable();
  kometora::TheScene.reset();
  return 0;
}
