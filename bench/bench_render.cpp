// Frame cost of the main window at 1920 x 1080, offscreen, with the real
// assets: a game frame at a busy moment (many objects, the bubble, a fresh
// blast with its flash and ring, the HUD and the weapon sign), the end and
// start screens, and in the same run a bare clear of the same surface. The game
// frame also reports its cost as a multiple of the clear ("x_clear").
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

#include "game_probe.h"
#include "UAssets.h"
#include "UMain.h"
#include "UMainRender.h"
#include "UMediaControl.h"
#include "UUserManager.h"

namespace kometora {

class TFormMainProbe {
 public:
  explicit TFormMainProbe(TFormMain& AForm) : F(AForm) {}
  void SetClient(int AW, int AH) { F.FBox->resize(AW, AH); }
  TUserManager& Users() { return *F.FUsers; }
  TGame& NewGame(std::int32_t ARoomW) {
    RandomSeed(7);
    F.FGame = std::make_unique<TGame>(ARoomW, false, 10);
    F.FGame->Configure(1.0, TDriftMode::dmNormal, true, true, true);
    F.FAssets->ApplyMasks(*F.FGame);
    F.FGame->Start();
    F.FScreen = TScreenKind::scGame;
    return *F.FGame;
  }
  void SetAcc(double AAcc) { F.FAcc = AAcc; }
  std::size_t LiveObjects() { return F.FGame->DrawOrder().size(); }
  void ShowEnd() { F.FScreen = TScreenKind::scEnd; }
  void ShowStart() {
    F.FScreen = TScreenKind::scStart;
    F.FGame.reset();
  }
  void Draw(QPainter& P, const QRectF& ADest) { F.BoxDraw(P, ADest); }
  double CacheMB() { return F.Render().Cache.Bytes() / 1048576.0; }

  // The game's objects alone, under the room transform of the last frame:
  // through the prepared pictures, or each scaled at draw time.
  void RoomTransform(QPainter& P) {
    P.translate(F.FOX, F.FOY);
    P.scale(F.FScale, F.FScale);
  }
  void Instances(QPainter& P) {
    RoomTransform(P);
    F.DrawInstances(P);
  }
  void InstancesScaled(QPainter& P) {
    RoomTransform(P);
    P.setRenderHint(QPainter::SmoothPixmapTransform);
    const float t = static_cast<float>(F.FAcc / StepMs);
    for (const TInst* i : F.FGame->DrawOrder()) {
      const TImage* img = F.FAssets->Frame(i->Sprite, i->Frame());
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

 private:
  TFormMain& F;
};

namespace {

constexpr int FrameW = 1920, FrameH = 1080;

class TSilentMedia : public IMediaControl {
 public:
  bool Send(const std::string&) override { return false; }
};

struct TScene {
  QTemporaryDir Data;
  TSilentMedia Media;
  std::unique_ptr<TFormMain> Form;
  std::unique_ptr<TFormMainProbe> Probe;

  TScene() {
    TMainContext c;
    c.AssetsFolder = KOMETORA_ASSETS_DIR;
    c.DataFolder = (Data.path() + QStringLiteral("/")).toStdString();
    c.SoundFolder = c.DataFolder;
    c.Media = &Media;
    c.Inform = [](const QString&, const QString& AText) {
      qWarning("%s", qPrintable(AText));
    };
    Form = std::make_unique<TFormMain>(std::move(c));
    Probe = std::make_unique<TFormMainProbe>(*Form);
    Probe->SetClient(FrameW, FrameH);
    Probe->Users().SetCurrentUser("Benchmark");
  }

  // Two minutes into a run with every option on: a full asteroid field.
  // Then the bubble around the ship and, with ABlast, the weapon fired two
  // steps ago.
  void BusyGame(bool ABlast) {
    TGame& g = Probe->NewGame(Form->RoomWidthFor(FrameW, FrameH));
    TGameProbe::Invulnerable(g) = true;
    for (int i = 0; i < 120 * StepsPerSecond; ++i) g.Step();
    TGameProbe::Invulnerable(g) = false;
    if (TInst* ship = TGameProbe::FindShip(g))
      TGameProbe::Create(g, TObjKind::okBubble, ship->X, ship->Y);
    TGameProbe::Weapon(g) = true;
    g.Step();  // the weapon sign shows in this frame's HUD
    TGameProbe::Weapon(g) = true;
    if (ABlast) g.FireWeapon();
    g.Step();
    g.Step();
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

QImage Surface() {
  // The window's backing store on a 24-bit X display.
  return QImage(FrameW, FrameH, QImage::Format_RGB32);
}

// Mean time of one iteration of a benchmark loop, in ns.
template <typename TBody>
double TimedLoop(benchmark::State& AState, TBody ABody) {
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : AState) ABody();
  const std::chrono::duration<double, std::nano> d =
      std::chrono::steady_clock::now() - t0;
  return AState.iterations() > 0 ? d.count() / AState.iterations() : 0;
}

double ClearNs = 0;  // from BM_Clear, which runs first

void BM_Clear(benchmark::State& AState) {
  QImage img = Surface();
  ClearNs = TimedLoop(AState, [&] {
    QPainter p(&img);
    p.fillRect(QRect(0, 0, FrameW, FrameH), Qt::black);
    p.end();
    benchmark::DoNotOptimize(img.constBits());
  });
}

QString ScreensFolder;  // --screens=DIR: keep the frames measured, as PNG

void FrameLoop(benchmark::State& AState, const QString& AName) {
  TScene& s = Scene();
  QImage img = Surface();
  {
    QPainter warm(&img);  // prepares the pictures of this scale once
    s.Probe->Draw(warm, QRectF(0, 0, FrameW, FrameH));
  }
  if (!ScreensFolder.isEmpty())
    img.save(ScreensFolder + QStringLiteral("/") + AName + QStringLiteral(".png"));
  const double ns = TimedLoop(AState, [&] {
    QPainter p(&img);
    s.Probe->Draw(p, QRectF(0, 0, FrameW, FrameH));
    p.end();
    benchmark::DoNotOptimize(img.constBits());
  });
  if (ClearNs > 0) AState.counters["x_clear"] = ns / ClearNs;
}

void BM_GameFrame(benchmark::State& AState) {
  Scene().BusyGame(AState.range(0) != 0);
  AState.counters["objects"] =
      static_cast<double>(Scene().Probe->LiveObjects());
  FrameLoop(AState, AState.range(0) != 0 ? QStringLiteral("game-blast")
                                         : QStringLiteral("game"));
}

// Only the objects of the busy moment (no sky, HUD or blast), prepared
// pictures against scaling each at draw time.
void ObjectsLoop(benchmark::State& AState, bool APrepared) {
  TScene& s = Scene();
  s.BusyGame(false);
  QImage img = Surface();
  {
    QPainter warm(&img);
    s.Probe->Draw(warm, QRectF(0, 0, FrameW, FrameH));
  }
  const double ns = TimedLoop(AState, [&] {
    QPainter p(&img);
    p.fillRect(QRect(0, 0, FrameW, FrameH), Qt::black);
    if (APrepared)
      s.Probe->Instances(p);
    else
      s.Probe->InstancesScaled(p);
    p.end();
    benchmark::DoNotOptimize(img.constBits());
  });
  if (ClearNs > 0) AState.counters["x_clear"] = ns / ClearNs;
  AState.counters["cache_MB"] = s.Probe->CacheMB();
}

void BM_ObjectsPrepared(benchmark::State& AState) { ObjectsLoop(AState, true); }
void BM_ObjectsScaledAtDrawTime(benchmark::State& AState) {
  ObjectsLoop(AState, false);
}

// The end screen is drawn every frame too: the end room keeps moving.
void BM_EndFrame(benchmark::State& AState) {
  Scene().BusyGame(false);
  Scene().Probe->ShowEnd();
  FrameLoop(AState, QStringLiteral("end"));
}

void BM_StartFrame(benchmark::State& AState) {
  Scene().Probe->ShowStart();
  FrameLoop(AState, QStringLiteral("start"));
}

}  // namespace
}  // namespace kometora

BENCHMARK(kometora::BM_Clear)->Unit(benchmark::kMillisecond);
// Argument 1: with the blast's flash and ring; 0: the same moment without.
BENCHMARK(kometora::BM_GameFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(kometora::BM_ObjectsPrepared)->Unit(benchmark::kMillisecond);
BENCHMARK(kometora::BM_ObjectsScaledAtDrawTime)->Unit(benchmark::kMillisecond);
BENCHMARK(kometora::BM_EndFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(kometora::BM_StartFrame)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  for (int i = 1; i < argc; ++i)
    if (QString arg = QString::fromLocal8Bit(argv[i]);
        arg.startsWith(QStringLiteral("--screens=")))
      kometora::ScreensFolder = arg.mid(10);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  kometora::TheScene.reset();
  return 0;
}
