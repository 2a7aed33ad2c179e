// The window's drawing, rendered into images at 1920 x 1080 and 1280 x 1024
// and checked pixel by pixel: geometry and bars, sky, HUD, bubble blinking,
// interpolation, start screen lines and hit areas, end screen, text sizes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>

#include "game_probe.h"
#include "assets/UAssets.h"
#include "mainwindow/UScreenPainter.h"
#include "mainwindow/UScreenView.h"
#include "painter_driver.h"
#include "render_support.h"

namespace kometora {

// The shared driver with what these tests look at: the options, the time
// since the last step, the pause, the room's place and the start screen's
// hit areas, and whole frames and single labels as images.
class TPainterDriver : public test::TPainterDriver {
 public:
  using test::TPainterDriver::TPainterDriver;

  TPlayerOptions& Opt() { return View.Opt; }
  double& Acc() { return View.Acc; }
  bool& Paused() { return View.Paused; }
  float Scale() const { return Place().Scale; }
  float OX() const { return Place().OX; }
  float OY() const { return Place().OY; }
  float TextWidth(const QString& T, const QFont& AFont) const {
    return Pen().TextWidth(T, AFont);
  }

  // A run of AMinutes for a room of ARoomW, with a fixed random sequence.
  TGame& NewGame(std::int32_t ARoomW, bool AReverse, int AMinutes = 10) {
    RandomSeed(1);
    Game = std::make_unique<TGame>(ARoomW, AReverse, AMinutes);
    Game->Configure(1.0, TDriftMode::dmNormal, false, false, false);
    Assets.ApplyMasks(*Game);
    Game->Start();
    View.Screen = TScreenKind::scGame;
    View.Acc = 0;
    return *Game;
  }
  void Show(TScreenKind AScreen) { View.Screen = AScreen; }

  QImage Frame(int AW, int AH) {
    QImage img(AW, AH, QImage::Format_RGB32);
    img.fill(Qt::red);  // whatever the frame leaves undrawn shows
    QPainter p(&img);
    DrawFrame(p, QRectF(0, 0, AW, AH));
    return img;
  }
  // One label alone, in a room drawn at AScale device pixels per unit.
  QImage Label(const QString& T, float X, float Y, const QFont& AFont,
               float AMaxWidth, float AScale, QSize ASize) const {
    QImage img(ASize, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    p.scale(AScale, AScale);
    Pen().DrawLabel(p, T, X, Y, AFont, 0xFFFFFFFF, AMaxWidth);
    return img;
  }
};

namespace {

using test::CountColor;
using test::InkBox;
using test::SpriteColor;

constexpr QRgb HudText = 0xFFFFFF80;

class RenderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Root = new QTemporaryDir();
    test::WriteAssets(Root->path() + QStringLiteral("/Assets"));
  }
  static void TearDownTestSuite() { delete Root; }

  void SetUp() override {
    Driver = std::make_unique<TPainterDriver>(
        (Root->path() + QStringLiteral("/Assets/")).toStdString());
  }

  // Leaves one instance, a ship at (AX, AY) that stands still; the rest of
  // the room is dead. A lost ship may be exploding: then another stands in.
  static TInst& OnlyShip(TGame& G, double AX, double AY) {
    TInst* ship = nullptr;
    for (const auto& i : G.Instances())
      if (!i->Dead && (i->Kind == TObjKind::okShip || i->Kind == TObjKind::okShipBlink))
        ship = i.get();
    if (ship == nullptr) ship = G.Instances().front().get();
    for (const auto& i : G.Instances()) i->Dead = i.get() != ship;
    ship->Kind = TObjKind::okShip;
    ship->Sprite = TSpriteId::spShip;
    ship->XScale = 1;
    ship->ImageIndex = 0;
    ship->X = ship->PrevX = AX;
    ship->Y = ship->PrevY = AY;
    return *ship;
  }

  // Device rectangle of a room rectangle in the last frame.
  QRect Device(double L, double T, double R, double B) const {
    const double s = Driver->Scale();
    return QRectF(QPointF(Driver->OX() + L * s, Driver->OY() + T * s),
                  QPointF(Driver->OX() + R * s, Driver->OY() + B * s))
        .toAlignedRect();
  }
  QPoint Device(double X, double Y) const {
    return QPoint(static_cast<int>(Driver->OX() + X * Driver->Scale()),
                  static_cast<int>(Driver->OY() + Y * Driver->Scale()));
  }
  // Text-coloured pixels in a room rectangle.
  int HudPixels(const QImage& I, double L, double T, double R, double B,
                QRgb AColor = HudText) const {
    return CountColor(I, Device(L, T, R, B), AColor, 40);
  }

  static QTemporaryDir* Root;
  std::unique_ptr<TPainterDriver> Driver;
};

QTemporaryDir* RenderTest::Root = nullptr;

TEST_F(RenderTest, RoomIsScaledCentredAndFramedByBlackBars) {
  struct Case {
    int W, H;
    bool Wide;
    std::int32_t RoomW;
    float Scale, OX, OY;
  };
  const Case cases[] = {
      {1920, 1080, true, 1365, 1.40625f, (1920 - 1365 * 1.40625f) / 2, 0},
      {1920, 1080, false, 1024, 1.40625f, 240, 0},
      {1280, 1024, true, 1024, 1.25f, 0, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << " wide " << c.Wide);
    Driver->Opt().Wide = c.Wide;
    Driver->SetClient(c.W, c.H);
    EXPECT_EQ(FittedRoomWidth(c.Wide, c.W, c.H), c.RoomW);
    TGame& g = Driver->NewGame(FittedRoomWidth(c.Wide, c.W, c.H), false);
    OnlyShip(g, -500, -500);  // out of sight: the sky alone
    const QImage img = Driver->Frame(c.W, c.H);
    EXPECT_FLOAT_EQ(Driver->Scale(), c.Scale);
    EXPECT_NEAR(Driver->OX(), c.OX, 1e-3);
    EXPECT_NEAR(Driver->OY(), c.OY, 1e-3);
    // Nothing of the frame is left undrawn, the bars are black, and the
    // room's bottom row is sky blue right up to them.
    EXPECT_EQ(CountColor(img, img.rect(), qRgb(255, 0, 0), 0), 0);
    const int bottom = static_cast<int>(c.OY + 768 * c.Scale) - 1;
    const int left = static_cast<int>(std::ceil(c.OX));
    const int right = static_cast<int>(c.OX + c.RoomW * c.Scale) - 1;
    EXPECT_GT(qBlue(img.pixel(left, bottom)), 50);
    EXPECT_GT(qBlue(img.pixel(right, bottom)), 50);
    if (c.OX >= 1) {
      EXPECT_EQ(img.pixel(left - 1, bottom), qRgb(0, 0, 0));
      EXPECT_EQ(img.pixel(right + 1, bottom), qRgb(0, 0, 0));
    }
    if (c.OY >= 1) {
      EXPECT_EQ(img.pixel(c.W / 2, bottom + 1), qRgb(0, 0, 0));
      EXPECT_EQ(img.pixel(c.W / 2, c.H - 1), qRgb(0, 0, 0));
      EXPECT_EQ(img.pixel(c.W / 2, 0), qRgb(0, 0, 0));
    }
    // The end screen's sky leaves nothing undrawn either.
    Driver->Show(TScreenKind::scEnd);
    EXPECT_EQ(CountColor(Driver->Frame(c.W, c.H), QRect(0, 0, c.W, c.H),
                         qRgb(255, 0, 0), 0),
              0);
  }
}

TEST_F(RenderTest, SkyDarkensUpwardAndTurnsBlueWhenTimeIsUp) {
  Driver->SetClient(1280, 1024);
  TGame& g = Driver->NewGame(1024, false, 1);
  OnlyShip(g, -500, -500);
  // Black at the top to the colour at 800 units: blue = 0x40 * y / 800.
  QImage img = Driver->Frame(1280, 1024);
  for (double y : {0.0, 400.0, 767.0}) {
    SCOPED_TRACE(y);
    EXPECT_NEAR(qBlue(img.pixel(Device(500, y + 0.5))), 64 * (y + 0.5) / 800, 2);
    EXPECT_EQ(qRed(img.pixel(Device(500, y + 0.5))), 0);
  }
  while (g.Zeit() > 0 && g.Room() == TGameRoom::grGame) g.Step();
  ASSERT_EQ(g.Zeit(), 0);
  OnlyShip(g, -500, -500);
  img = Driver->Frame(1280, 1024);
  EXPECT_NEAR(qBlue(img.pixel(Device(500, 767.5))), 255 * 767.5 / 800, 2);
  EXPECT_NEAR(qBlue(img.pixel(Device(500, 400.5))), 255 * 400.5 / 800, 2);
}

TEST_F(RenderTest, HudShowsScoreTimeAndExplosionsAtTheirPlaces) {
  for (const bool reverse : {false, true}) {
    SCOPED_TRACE(reverse ? "reversed" : "normal");
    Driver->SetClient(1920, 1080);
    TGame& g = Driver->NewGame(1365, reverse, 10);
    OnlyShip(g, -500, -500);
    const QImage img = Driver->Frame(1920, 1080);
    const double h = reverse ? 600 * 1365.0 / 1024 : 0;
    EXPECT_DOUBLE_EQ(g.HudOffset(), h);
    // "Punkte:  0", "Zeit: ", "9:59", "Explodiert: 0", each starting at its
    // x and filling its own stretch of the line from y = 10.
    const double starts[] = {h + 10, h + 150, h + 200, h + 300};
    const QString texts[] = {QStringLiteral("Punkte:  0"), QStringLiteral("Zeit: "),
                             QStringLiteral("9:59"),
                             QStringLiteral("Explodiert: 0")};
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(texts[i].toStdString());
      const double w = Driver->TextWidth(texts[i], Driver->Pen().FontHud());
      const QRect ink = InkBox(img, Device(starts[i] - 2, 0, starts[i] + w, 40));
      ASSERT_FALSE(ink.isEmpty());
      EXPECT_NEAR(ink.left(), Device(starts[i], 0).x(), 3);
      // Cap height of a 16-unit Arial line, from 10 + (0.905 - 0.716) * 16.
      EXPECT_NEAR(ink.top(), Device(0, 13).y(), 3);
      EXPECT_LT(ink.bottom(), Device(0, 10 + 16 * 1.0).y() + 3);
      EXPECT_GT(HudPixels(img, starts[i], 10, starts[i] + w, 30), 20);
    }
    // Nothing of the HUD on the other side.
    const double other = reverse ? 0 : 800;
    EXPECT_EQ(HudPixels(img, other, 0, other + 420, 40), 0);
  }
}

TEST_F(RenderTest, TimeDisappearsOnceItHasRunOut) {
  Driver->SetClient(1280, 1024);
  TGame& g = Driver->NewGame(1024, false, 1);
  while (g.Zeit() >= 0 && g.Room() == TGameRoom::grGame) g.Step();
  ASSERT_LT(g.Zeit(), 0);
  OnlyShip(g, -500, -500);
  const QImage img = Driver->Frame(1280, 1024);
  EXPECT_GT(HudPixels(img, 10, 10, 100, 30), 20);
  EXPECT_EQ(HudPixels(img, 145, 0, 290, 40), 0);
  EXPECT_GT(HudPixels(img, 300, 10, 400, 30), 20);
}

TEST_F(RenderTest, BubbleBlinksInPhasesOfFiveSteps) {
  Driver->SetClient(1280, 1024);
  TGame& g = Driver->NewGame(1024, false);
  TInst& bubble = OnlyShip(g, 500, 400);
  bubble.Kind = TObjKind::okBubble;
  bubble.Sprite = TSpriteId::spBubble;
  const QRgb colour = SpriteColor(TSpriteId::spBubble);
  struct Case {
    int Timer;
    bool Shown;
  };
  const Case cases[] = {{-3, true}, {0, true},   {1, false},  {4, false},
                        {5, true},  {9, true},   {10, false}, {14, false},
                        {15, true}, {75, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Timer);
    bubble.Timer = c.Timer;
    const QImage img = Driver->Frame(1280, 1024);
    const int seen = CountColor(img, Device(441, 341, 559, 459), colour, 4);
    if (c.Shown)
      EXPECT_GT(seen, 118 * 118 * 1.25 * 1.25 * 0.9);
    else
      EXPECT_EQ(seen, 0);
  }
}

TEST_F(RenderTest, ObjectsAreDrawnBetweenTheirLastTwoSteps) {
  Driver->SetClient(1920, 1080);
  TGame& g = Driver->NewGame(1365, false);
  TInst& ship = OnlyShip(g, 0, 300);
  ship.PrevX = 100;
  ship.X = 200;
  ship.PrevY = 300;
  ship.Y = 340;
  const QRgb colour = SpriteColor(TSpriteId::spShip);
  struct Case {
    double Acc, X, Y;
  };
  // The ship's origin is (64, 24) in its 128 x 49 frame.
  const Case cases[] = {{0, 100, 300},    {3.125, 125, 310}, {6.25, 150, 320},
                        {12.5, 200, 340}, {20, 200, 340},    {-1, 100, 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Acc);
    Driver->Acc() = c.Acc;
    const QImage img = Driver->Frame(1920, 1080);
    QRect box;
    const QRect area = Device(0, 200, 400, 450);
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x)
        if (test::PixelDiff(img.pixel(x, y), colour) <= 4) box |= QRect(x, y, 1, 1);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_NEAR(box.left(), Driver->OX() + (c.X - 64) * 1.40625, 1.5);
    EXPECT_NEAR(box.top(), Driver->OY() + (c.Y - 24) * 1.40625, 1.5);
    EXPECT_NEAR(box.width(), 128 * 1.40625, 1.5);
  }
}

TEST_F(RenderTest, PauseVeilsTheRoomWithCentredTexts) {
  Driver->SetClient(1920, 1080);
  TGame& g = Driver->NewGame(1365, false);
  OnlyShip(g, 600, 600);
  Driver->Paused() = true;
  const QImage img = Driver->Frame(1920, 1080);
  // The veil darkens the ship: 0xA0 of 0x000010 over it.
  const QRgb ship = img.pixel(Device(600, 600));
  const QRgb plain = SpriteColor(TSpriteId::spShip);
  EXPECT_NEAR(qRed(ship), qRed(plain) * (255 - 160) / 255.0, 2);
  const QRect pause = InkBox(img, Device(0, 295, 1365, 380), 128);
  const QRect resume = InkBox(img, Device(0, 385, 1365, 440), 128);
  ASSERT_FALSE(pause.isEmpty());
  ASSERT_FALSE(resume.isEmpty());
  const double centre = Driver->OX() + 1365 / 2.0 * 1.40625;
  EXPECT_NEAR(pause.center().x(), centre, 6);
  EXPECT_NEAR(resume.center().x(), centre, 6);
  // "Pause" at 64 units, "Weiter mit P" at 26.67: heights in proportion.
  EXPECT_GT(pause.height(), resume.height() * 2);
}

TEST_F(RenderTest, PausedFrameIsTheRunningFrameUnderTheVeil) {
  Driver->SetClient(1920, 1080);
  TGame& g = Driver->NewGame(1365, false);
  for (int i = 0; i < 30 * StepsPerSecond; ++i) g.Step();
  TGameProbe::Weapon(g) = true;  // the weapon sign joins the HUD
  const QImage running = Driver->Frame(1920, 1080);
  Driver->Paused() = true;
  const QImage paused = Driver->Frame(1920, 1080);
  QImage veiled = running;
  {
    QPainter p(&veiled);
    p.fillRect(veiled.rect(), QColor::fromRgba(0xA0000010));
  }
  // Sky, objects and HUD as under a fill of the veil, to rounding; the
  // texts of the pause lie between.
  const QRect room = Device(0, 0, 1365, 768) & veiled.rect();
  const int textTop = Device(0, 290).y(), textBottom = Device(0, 450).y();
  int worst = 0;
  for (int y = room.top(); y <= room.bottom(); ++y)
    for (int x = room.left(); x <= room.right() && (y < textTop || y > textBottom); ++x)
      worst = std::max(worst, test::PixelDiff(paused.pixel(x, y), veiled.pixel(x, y)));
  EXPECT_LE(worst, 3);
  EXPECT_GT(test::MeanDiff(running, veiled), 10);  // the veil is no trifle
}

TEST_F(RenderTest, WeaponSignAndBlastFlashAndRing) {
  for (const bool reverse : {false, true}) {
    SCOPED_TRACE(reverse ? "reversed" : "normal");
    Driver->SetClient(1280, 1024);
    TGame& g = Driver->NewGame(1024, reverse);
    OnlyShip(g, 500, 400);
    TGameProbe::Weapon(g) = true;
    QImage img = Driver->Frame(1280, 1024);
    // The sign: the small crystal at x0 + 16 and its text from x0 + 34.
    const double x0 = reverse ? 20 : 1024 - 230;
    EXPECT_GT(CountColor(img, Device(x0, 0, x0 + 34, 36),
                         SpriteColor(TSpriteId::spCrystal), 4),
              400);
    EXPECT_GT(HudPixels(img, x0 + 34, 10, x0 + 200, 30, 0xFF80E8FF), 30);
    EXPECT_EQ(HudPixels(img, reverse ? 790 : 20, 10, reverse ? 1000 : 230, 30,
                        0xFF80E8FF),
              0);

    ASSERT_TRUE(g.FireWeapon());
    struct Age {
      int Steps;
      int FlashAlpha;  // round((1 - b / 14) * 0.55 * 255)
      double Radius;   // b * 30 + 30
    };
    for (const Age a : {Age{0, 140, 30}, Age{10, 40, 330}, Age{14, 0, 450}}) {
      SCOPED_TRACE(a.Steps);
      while (g.BlastStep() < a.Steps) g.Step();
      img = Driver->Frame(1280, 1024);
      // Over the black top of the sky the flash shows its own colour.
      const QRgb sky = img.pixel(Device(800, 1));
      EXPECT_NEAR(qRed(sky), 0xE8 * a.FlashAlpha / 255.0, 3);
      EXPECT_NEAR(qBlue(sky), 0xFF * a.FlashAlpha / 255.0, 3);
      // The ring's middle line lies at the radius around the blast.
      const QRgb ring = img.pixel(Device(g.BlastX() + a.Radius, g.BlastY()));
      EXPECT_GT(qBlue(ring), qRed(ring) + 40);
      EXPECT_GT(qGreen(ring), 120);
    }
  }
}

// Tops of the text lines of the start screen: rows of the explanation's
// column where ink starts after a gap.
std::vector<int> LineTops(const QImage& AImage, const QRect& AArea) {
  std::vector<int> tops;
  bool inLine = false;
  for (int y = AArea.top(); y <= AArea.bottom(); ++y) {
    bool ink = false;
    for (int x = AArea.left(); x <= AArea.right() && !ink; ++x)
      ink = std::max({qRed(AImage.pixel(x, y)), qGreen(AImage.pixel(x, y)),
                      qBlue(AImage.pixel(x, y))}) > 120;  // over the backdrop
    if (ink && !inLine) tops.push_back(y);
    inLine = ink;
  }
  return tops;
}

TEST_F(RenderTest, StartScreenSpacesItsLinesByTheirNumber) {
  struct Case {
    bool Hunter, Emergency;
    int Lines;
    double Spacing, Size;
  };
  const Case cases[] = {{false, false, 6, 90, 1},
                        {true, false, 7, 80, 80.0 / 85},
                        {false, true, 7, 80, 80.0 / 85},
                        {true, true, 8, 480.0 / 7, 480.0 / 7 / 85}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Lines);
    Driver->Opt().Hunter = c.Hunter;
    Driver->Opt().Emergency = c.Emergency;
    Driver->SetClient(1920, 1080);
    const QImage img = Driver->Frame(1920, 1080);
    const double off = (1365 - 1024) / 2.0;
    const std::vector<int> tops =
        LineTops(img, Device(off + 180, 140, off + 900, 660));
    ASSERT_EQ(tops.size(), static_cast<std::size_t>(c.Lines));
    for (int i = 1; i < c.Lines; ++i)
      EXPECT_NEAR(tops[i] - tops[0], i * c.Spacing * 1.40625, 2.5) << "line " << i;
    // The ship of line 2 is scaled with the spacing.
    const QRect ship = [&] {
      QRect box;
      const QRect area = Device(off - 10, 140, off + 175, 660);
      for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
          if (test::PixelDiff(img.pixel(x, y), SpriteColor(TSpriteId::spShip)) <= 4)
            box |= QRect(x, y, 1, 1);
      return box;
    }();
    EXPECT_NEAR(ship.width(), 128 * c.Size * 1.40625, 2);
    EXPECT_NEAR(ship.top(), Device(0, 150 + c.Spacing + (10 - 24) * c.Size).y(), 2);
    // The crystal line is the last line when it is shown.
    const QRgb crystal = SpriteColor(TSpriteId::spCrystal);
    const int crystals = CountColor(
        img, Device(off, 150 + (c.Lines - 1) * c.Spacing - 10, off + 175,
                    150 + c.Lines * c.Spacing),
        crystal, 4);
    if (c.Emergency)
      EXPECT_GT(crystals, 100);
    else
      EXPECT_EQ(crystals, 0);
  }
}

TEST_F(RenderTest, StartScreenHitAreasFollowTheRoomWidth) {
  for (const std::int32_t rw : {1024, 1365}) {
    SCOPED_TRACE(rw);
    Driver->Opt().Wide = rw > 1024;
    Driver->SetClient(1920, 1080);
    const QImage img = Driver->Frame(1920, 1080);
    const float r = static_cast<float>(rw);
    const float wl = Driver->TextWidth(QStringLiteral("<= Start Neglect rechts"),
                                      Driver->Pen().FontStart());
    const float wr = Driver->TextWidth(QStringLiteral("Start Neglect links =>"),
                                      Driver->Pen().FontStart());
    struct Expect {
      const char* Name;
      TRectS Got, Want;
    };
    const Expect rects[] = {
        {"left", Driver->Hits().Left, {0, 672, 67.2f, 739.2f}},
        {"right", Driver->Hits().Right, {r - 4 - 67.2f, 672, r - 4, 739.2f}},
        {"left text", Driver->Hits().LeftText, {70, 680, 90 + wl, 730}},
        {"right text", Driver->Hits().RightText, {r - 90 - wr, 680, r - 70, 730}},
        {"exit", Driver->Hits().Exit, {r - 47, 0, r - 47 + 43.2f, 42.75f}},
        {"menu", Driver->Hits().Menu, {r - 98, 3, r - 58, 41}},
    };
    for (const Expect& e : rects) {
      SCOPED_TRACE(e.Name);
      EXPECT_NEAR(e.Got.Left, e.Want.Left, 1e-3);
      EXPECT_NEAR(e.Got.Top, e.Want.Top, 1e-3);
      EXPECT_NEAR(e.Got.Right, e.Want.Right, 1e-3);
      EXPECT_NEAR(e.Got.Bottom, e.Want.Bottom, 1e-3);
    }
    // What is drawn is where the areas are: buttons fill theirs, the start
    // texts' ink lies inside theirs and nearly spans them.
    const QRgb button = SpriteColor(TSpriteId::spStartButton);
    const QRgb exitButton = SpriteColor(TSpriteId::spExitButton);
    EXPECT_GT(CountColor(img, Device(1, 673, 66, 738), button, 4), 8000);
    EXPECT_GT(CountColor(img, Device(r - 70, 673, r - 5, 738), button, 4), 8000);
    EXPECT_EQ(CountColor(img, Device(r - 3, 672, r, 740), button, 4), 0);
    EXPECT_GT(CountColor(img, Device(r - 46, 1, r - 5, 42), exitButton, 4), 3000);
    const QRect leftInk = InkBox(img, Device(70, 680, 90 + wl, 730), 200);
    EXPECT_NEAR(leftInk.left(), Device(80, 0).x(), 3);
    EXPECT_NEAR(leftInk.right(), Device(80 + wl, 0).x(), 4);
    const QRect rightInk = InkBox(img, Device(r - 90 - wr, 680, r - 72, 730), 200);
    EXPECT_NEAR(rightInk.right(), Device(r - 80, 0).x(), 4);
    // The menu button: a light face with three dark bars.
    const QRgb face = img.pixel(Device(r - 93, 8));
    EXPECT_GT(qRed(face), qRed(test::BackgroundColor) + 40);
    const QRgb bar = img.pixel(Device(r - 78, 22));
    EXPECT_LT(test::PixelDiff(bar, 0xFF203050), 24);
  }
}

TEST_F(RenderTest, StartScreenShowsLogoBackgroundAndPlayerFooter) {
  Driver->SetPlayer("Anna");
  Driver->SetClient(1920, 1080);
  const QImage img = Driver->Frame(1920, 1080);
  const double off = (1365 - 1024) / 2.0;
  // The 700-unit background is tiled: both tiles, and past the second one's
  // end only the room's right edge.
  EXPECT_EQ(img.pixel(Device(650, 200)), test::BackgroundColor);
  EXPECT_EQ(img.pixel(Device(1300, 200)), test::BackgroundColor);
  EXPECT_EQ(img.pixel(Device(1000, 600)), qRgb(0, 0, 0));  // below the tiles
  EXPECT_EQ(img.pixel(Device(off + 250, 60)), test::LogoColor);
  EXPECT_NE(img.pixel(Device(off + 90, 60)), test::LogoColor);
  // Footer "Spieler: Anna", white, centred at off + 512 from y = 742.
  const float w = Driver->TextWidth(QStringLiteral("Spieler: Anna"), Driver->Pen().FontHud());
  const QRect foot = InkBox(img, Device(off + 200, 740, off + 824, 768), 200);
  ASSERT_FALSE(foot.isEmpty());
  EXPECT_NEAR(foot.left(), Device(off + 512 - w / 2, 0).x(), 3);
  EXPECT_NEAR(foot.right(), Device(off + 512 + w / 2, 0).x(), 3);

  // A long name shrinks the footer to 600 units, centred; nothing is cut.
  Driver->SetPlayer(std::string(60, 'W'));
  const QImage longName = Driver->Frame(1920, 1080);
  const QRect shrunk = InkBox(longName, Device(off, 735, off + 1024, 768), 40);
  EXPECT_NEAR(shrunk.width(), 600 * 1.40625, 6);
  EXPECT_NEAR(shrunk.left(), Device(off + 212, 0).x(), 4);
}

// After its first frame the start screen is a copy of a kept picture: the
// copy is the frame drawn afresh, pixel for pixel, also at a scale of 1.5,
// and it follows a change of player.
TEST_F(RenderTest, StartScreenCopiedFromItsPictureIsTheFrameDrawnAfresh) {
  struct TCase {
    int W, H;
    qreal Ratio;
  };
  TScreenPainter fresh(false), kept;
  for (const TCase c : {TCase{1920, 1080, 1.0}, TCase{1366, 768, 1.5}}) {
    SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << " at " << c.Ratio);
    TScreenView view = Driver->View;
    view.Screen = TScreenKind::scStart;
    view.RoomW = FittedRoomWidth(true, static_cast<float>(c.W), static_cast<float>(c.H));
    const auto frame = [&](const TScreenPainter& APainter) {
      QImage img(QSize(c.W, c.H) * c.Ratio, QImage::Format_RGB32);
      img.setDevicePixelRatio(c.Ratio);
      img.fill(Qt::red);
      QPainter p(&img);
      const TFrameResult r = APainter.DrawFrame(p, QRectF(0, 0, c.W, c.H), view);
      EXPECT_TRUE(r.Hits.has_value());
      return img;
    };
    for (const char* player : {"Anna", "Bernd"}) {
      view.Player = player;
      const QImage afresh = frame(fresh);
      EXPECT_TRUE(frame(kept) == afresh) << player << ", the first frame";
      EXPECT_TRUE(frame(kept) == afresh) << player << ", a copy";
    }
  }
}

TEST_F(RenderTest, EndScreenShowsTheRunsResult) {
  Driver->SetClient(1920, 1080);
  TGame& g = Driver->NewGame(1365, false, 10);
  // Without steering the ship is hit now and then; take a run with three.
  while (g.Figures().Exploded < 3 && g.Room() == TGameRoom::grGame) g.Step();
  ASSERT_EQ(g.Figures().Exploded, 3);
  for (const int exploded : {3, 0}) {
    SCOPED_TRACE(exploded);
    if (exploded == 0) g.Start();  // a fresh run: nothing exploded
    Driver->Show(TScreenKind::scEnd);
    OnlyShip(g, -500, -500);
    const QImage img = Driver->Frame(1920, 1080);
    const double off = (1365 - 1024) / 2.0;
    const QString result =
        exploded == 0 ? QStringLiteral("Das Raumschiff ist kein einziges Mal explodiert!")
                      : QStringLiteral("Das Raumschiff ist 3-mal explodiert.");
    struct Line {
      QString Text;
      double A, B;
    };
    const Line lines[] = {
        {QStringLiteral("Das Asteroidenfeld wurde durchquert!"), 120, 300},
        {result, 130, 400},
        {QStringLiteral("Mit der Eingabetaste erneut starten."), 120, 550},
        {QStringLiteral("Das Programm mit \u201EEsc\u201C verlassen."), 120, 650},
    };
    for (const Line& l : lines) {
      SCOPED_TRACE(l.Text.toStdString());
      const double w = Driver->TextWidth(l.Text, Driver->Pen().FontEnd());
      const QRect area = Device(off + l.A - 5, l.B, off + l.A + w + 20, l.B + 60);
      const QRect ink = InkBox(img, area, 200);  // the light text, not its shadow
      ASSERT_FALSE(ink.isEmpty());
      // Within the side bearings of 69-pixel glyphs.
      EXPECT_NEAR(ink.left(), Device(off + l.A, 0).x(), 10);
      EXPECT_NEAR(ink.right(), Device(off + l.A + w, 0).x(), 10);
      EXPECT_GT(CountColor(img, area, 0xFFFFFF80, 40), 200);
      // The black shadow lies 7 units down and right, on the blue sky.
      const QPoint s = Device(off + l.A + w + 3, l.B + 30);
      EXPECT_LT(qBlue(img.pixel(s)), qBlue(img.pixel(Device(off + l.A + w + 12, l.B + 30))) + 1);
    }
    const QRect score = InkBox(img, Device(off + 375, 5, off + 700, 70), 200);
    EXPECT_NEAR(score.left(), Device(off + 380, 0).x(), 10);
  }
}

TEST_F(RenderTest, TextsHaveTheirPixelSizes) {
  // Arial 12 pt and 20 pt are 16 and 26.67 units: the width of a text is in
  // proportion, and the 12 pt width is that of a 16-pixel font.
  const QString t = QStringLiteral("Steuern Sie das Raumschiff heil durch");
  const double hud = Driver->TextWidth(t, Driver->Pen().FontHud());
  const double start = Driver->TextWidth(t, Driver->Pen().FontStart());
  QFont ref(QStringLiteral("Arial"));
  ref.setPixelSize(160);
  ref.setHintingPreference(QFont::PreferNoHinting);
  const double refWidth = QFontMetricsF(ref).horizontalAdvance(t) / 10;
  EXPECT_NEAR(hud / refWidth, 1.0, 0.004);
  EXPECT_NEAR(start / hud, 20.0 / 12.0, 0.004);
  // Drawn at that size: the ink matches the outline of the text at exactly
  // 26.67 units (a 27-unit font would be 5 units wider), its capitals'
  // top at y + (0.905 - 0.716 cap height) * size. Drawn at 4 pixels per
  // unit so that pixels do not blur it.
  const QImage img = Driver->Label(t, 2, 2, Driver->Pen().FontStart(), 0, 4, QSize(2800, 160));
  const QRect ink = InkBox(img, img.rect(), 128);
  QPainterPath outline;
  outline.addText(0, 0, ref, t);
  const QRectF exact = outline.boundingRect();
  const double px = 80.0 / 3;
  EXPECT_NEAR(ink.width() / 4.0, exact.width() / 160 * px, 1.0);
  EXPECT_NEAR(ink.left() / 4.0, 2 + exact.left() / 160 * px, 0.5);
  EXPECT_NEAR(ink.top() / 4.0, 2 + 0.905 * px + exact.top() / 160 * px, 0.5);
}

TEST_F(RenderTest, TooWideTextShrinksAboutItsTopLeftCorner) {
  const QString t = QStringLiteral("Das Asteroidenfeld wurde durchquert!");
  const float w = Driver->TextWidth(t, Driver->Pen().FontEnd());
  const QImage full = Driver->Label(t, 50, 40, Driver->Pen().FontEnd(), 0, 2, QSize(2400, 400));
  const QImage half = Driver->Label(t, 50, 40, Driver->Pen().FontEnd(), w / 2, 2, QSize(2400, 400));
  const QImage fits = Driver->Label(t, 50, 40, Driver->Pen().FontEnd(), w + 1, 2, QSize(2400, 400));
  const QRect a = InkBox(full, full.rect(), 128);
  const QRect b = InkBox(half, half.rect(), 128);
  EXPECT_EQ(InkBox(fits, fits.rect(), 128), a);  // fitting texts are not scaled
  // Every distance from the corner (100, 80) halves.
  EXPECT_NEAR(b.left() - 100, (a.left() - 100) / 2.0, 1.5);
  EXPECT_NEAR(b.top() - 80, (a.top() - 80) / 2.0, 1.5);
  EXPECT_NEAR(b.width(), a.width() / 2.0, 2);
  EXPECT_NEAR(b.height(), a.height() / 2.0, 2);
}

}  // namespace
}  // namespace kometora

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
