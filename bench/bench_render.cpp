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

#include "frame_ratio.h"
#include "game_probe.h"
#include "painter_driver.h"
#include "assets/UAssets.h"
#include "mainwindow/UGameScreen.h"
#include "mainwindow/UScreenPainter.h"
#include "mainwindow/UScreenView.h"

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

using namespace bench;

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
  SetRatio(AState, AName.toStdString(), TimedLoop(AState, [&] {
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
           APrepared ? "objects prepared" : "objects scaled",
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
BENCHMARK(kometora::bench::BM_Clear)->Apply(kometora::bench::FrameSizes);
BENCHMARK(kometora::BM_GameFrame)->Apply(kometora::bench::FrameSizes);
BENCHMARK(kometora::BM_BlastFrame)
    ->ArgsProduct({{1080, 2160}, {2, 12, 40}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(kometora::BM_PauseFrame)->Apply(kometora::bench::FrameSizes);
BENCHMARK(kometora::BM_EndFrame)->Apply(kometora::bench::FrameSizes);
BENCHMARK(kometora::BM_StartFrame)->Apply(kometora::bench::FrameSizes);
BENCHMARK(kometora::BM_ObjectsPrepared)->Apply(kometora::bench::FrameSizes);
BENCHMARK(kometora::BM_ObjectsScaledAtDrawTime)->Apply(kometora::bench::FrameSizes);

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
  kometora::bench::PrintBestTable();
  kometora::TheScene.reset();
  return 0;
}
