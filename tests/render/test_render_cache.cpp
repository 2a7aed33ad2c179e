// The prepared pictures: drawing a prepared copy 1:1 must give the picture
// that scaling at draw time gives, respect the clip, and prepare each
// picture once per scale; under tints they must look like Qt's fills, and
// their tinted copies must follow the tints and go with them.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <span>
#include <vector>

#include "assets/UAssets.h"
#include "render/URenderCache.h"
#include "render_support.h"

namespace kometora {
namespace {

using test::MeanDiff;
using test::PixelDiff;

class RenderCacheTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Folder = new QTemporaryDir();
    test::WriteAssets(Folder->path(), /*ATextured=*/true);
    Assets = new TAssets();
    Assets->LoadFolder(Folder->path().toStdString());
  }
  static void TearDownTestSuite() {
    delete Assets;
    delete Folder;
  }

  static QImage Black(int AW = 640, int AH = 400) {
    QImage img(AW, AH, QImage::Format_RGB32);
    img.fill(Qt::black);
    return img;
  }

  // The room-to-device transform of a frame: a fractional offset on purpose.
  static void RoomTransform(QPainter& P, double AScale) {
    P.translate(3.37, 5.81);
    P.scale(AScale, AScale);
  }

  // The sprite drawn the slow way: scaled and filtered at draw time.
  static QImage DrawnScaled(TSpriteId S, int F, float X, float Y, float SX,
                            float SY, double AScale) {
    QImage img = Black();
    QPainter p(&img);
    RoomTransform(p, AScale);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const TSpriteDef& d = SpriteDef(S);
    p.translate(X, Y);
    p.scale(SX, SY);
    p.drawImage(QRectF(-d.XO, -d.YO, d.W, d.H), ToQImage(*Assets->Frame(S, F)));
    return img;
  }

  static QImage DrawnCached(TRenderCache& C, TSpriteId S, int F, float X,
                            float Y, float SX, float SY, double AScale) {
    QImage img = Black();
    QPainter p(&img);
    RoomTransform(p, AScale);
    C.SetScale(AScale);
    C.DrawSprite(p, *Assets, S, F, X, Y, SX, SY);
    return img;
  }

  static QTemporaryDir* Folder;
  static TAssets* Assets;
};

QTemporaryDir* RenderCacheTest::Folder = nullptr;
TAssets* RenderCacheTest::Assets = nullptr;

TEST_F(RenderCacheTest, LooksLikeScalingAtDrawTime) {
  struct Case {
    TSpriteId Sprite;
    float X, Y, SX, SY;
    double Scale;
  };
  const Case cases[] = {
      {TSpriteId::spShip, 100.3f, 80.6f, 1, 1, 1.40625},      // full HD
      {TSpriteId::spShip, 100.3f, 80.6f, -1, 1, 1.40625},     // mirrored
      {TSpriteId::spAst1, 220.5f, 150.2f, 1, 1, 1.25},        // 1280 x 1024
      {TSpriteId::spCrystal, 60.1f, 40.4f, 0.55f, 0.55f, 1.40625},  // shrunk
      {TSpriteId::spStartButton, 300, 200, -0.7f, 0.7f, 0.75},      // small
      {TSpriteId::spPill, 10, 10, 1, 1, 1.0},                 // 1:1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "sprite " << static_cast<int>(c.Sprite)
                                    << " scale " << c.SX << " x " << c.Scale);
    TRenderCache cache;
    const QImage slow = DrawnScaled(c.Sprite, 0, c.X, c.Y, c.SX, c.SY, c.Scale);
    const QImage fast =
        DrawnCached(cache, c.Sprite, 0, c.X, c.Y, c.SX, c.SY, c.Scale);
    // Same place and size to within a pixel, same look on average.
    const QRect a = test::InkBox(slow, slow.rect(), 1);
    const QRect b = test::InkBox(fast, fast.rect(), 1);
    ASSERT_FALSE(a.isEmpty());
    EXPECT_LE(std::abs(a.left() - b.left()), 1);
    EXPECT_LE(std::abs(a.top() - b.top()), 1);
    EXPECT_LE(std::abs(a.right() - b.right()), 1);
    EXPECT_LE(std::abs(a.bottom() - b.bottom()), 1);
    // Within the sprite: the prepared copy sits on whole pixels, the slow
    // way blurs by the sub-pixel position; a wrong picture differs by far
    // more (see the mirror test).
    EXPECT_LT(MeanDiff(slow.copy(a), fast.copy(a)), 4.0);
  }
}

TEST_F(RenderCacheTest, MirroringFlipsAboutTheOrigin) {
  // The mirrored ship must not look like the unmirrored one moved: compare
  // with the slow way's mirror, and check it differs from the plain one.
  TRenderCache cache;
  const QImage plain = DrawnCached(cache, TSpriteId::spShip, 1, 200, 100, 1, 1, 1.0);
  const QImage mirror = DrawnCached(cache, TSpriteId::spShip, 1, 200, 100, -1, 1, 1.0);
  const QImage slowMirror = DrawnScaled(TSpriteId::spShip, 1, 200, 100, -1, 1, 1.0);
  const QRect box = test::InkBox(mirror, mirror.rect(), 1);
  EXPECT_GT(MeanDiff(plain.copy(box), mirror.copy(box)), 10.0);
  EXPECT_LT(MeanDiff(mirror.copy(box), slowMirror.copy(box)), 4.0);
  // Origin column 64 of 128: the mirrored box spans x - 64 .. x + 64.
  EXPECT_NEAR(box.left(), 3.37 + 200 - 64, 1.5);
  EXPECT_NEAR(box.right() + 1, 3.37 + 200 + 64, 1.5);
}

TEST_F(RenderCacheTest, ScreensWithAPixelRatioGetPhysicalPixels) {
  // A screen with a pixel ratio of 2 gets the same picture, as sharp as a
  // screen of the same physical size without one.
  for (const qreal ratio : {1.0, 2.0}) {
    SCOPED_TRACE(ratio);
    TRenderCache cache;
    QImage sharp = Black(), hiDpi = Black();
    {
      QPainter p(&sharp);
      p.scale(1.40625, 1.40625);
      cache.DrawSprite(p, *Assets, TSpriteId::spAst1, 2, 100, 80, 1, 1);
      cache.DrawPicture(p, *Assets->Frame(TSpriteId::spStar1, 0),
                        QRectF(250, 20, 114, 112));
    }
    hiDpi.setDevicePixelRatio(ratio);
    {
      QPainter p(&hiDpi);
      p.scale(1.40625 / ratio, 1.40625 / ratio);
      cache.DrawSprite(p, *Assets, TSpriteId::spAst1, 2, 100, 80, 1, 1);
      cache.DrawPicture(p, *Assets->Frame(TSpriteId::spStar1, 0),
                        QRectF(250, 20, 114, 112));
    }
    const QRect box = test::InkBox(sharp, sharp.rect(), 1);
    EXPECT_EQ(test::InkBox(hiDpi, hiDpi.rect(), 1), box);
    EXPECT_LT(MeanDiff(sharp.copy(box), hiDpi.copy(box)), 0.5);
  }
}

TEST_F(RenderCacheTest, PreparesEachPictureOncePerScale) {
  TRenderCache cache;
  QImage img = Black();
  QPainter p(&img);
  cache.SetScale(1.40625);
  p.scale(1.40625, 1.40625);
  for (int i = 0; i < 3; ++i)  // the same frame in three places, one copy
    cache.DrawSprite(p, *Assets, TSpriteId::spAst2, 3, 50.0f + 40 * i, 60, 1, 1);
  EXPECT_EQ(cache.Count(), 1u);
  cache.DrawSprite(p, *Assets, TSpriteId::spAst2, 3, 50, 60, -1, 1);
  cache.DrawSprite(p, *Assets, TSpriteId::spAst2, 4, 50, 60, 1, 1);
  EXPECT_EQ(cache.Count(), 3u);  // mirrored and another frame are new copies
  cache.SetScale(1.40625);
  EXPECT_EQ(cache.Count(), 3u);
  cache.SetScale(1.25);  // a new window size forgets the old copies
  EXPECT_EQ(cache.Count(), 0u);
}

TEST_F(RenderCacheTest, MissingFrameDrawsNothing) {
  TRenderCache cache;
  QImage img = Black();
  QPainter p(&img);
  EXPECT_FALSE(cache.DrawSprite(p, *Assets, TSpriteId::spShip, 4, 100, 100, 1, 1));
  EXPECT_FALSE(cache.DrawSprite(p, *Assets, TSpriteId::spShip, -1, 100, 100, 1, 1));
  p.end();
  EXPECT_TRUE(test::InkBox(img, img.rect(), 1).isEmpty());
  EXPECT_EQ(cache.Count(), 0u);
}

TEST_F(RenderCacheTest, KeepsToTheClipAndRestoresTheTransform) {
  TRenderCache cache;
  QImage img = Black();
  QPainter p(&img);
  p.translate(100, 50);
  p.scale(1.5, 1.5);
  p.setClipRect(QRectF(0, 0, 200, 150));  // device 100..400 x 50..275
  const QTransform before = p.worldTransform();
  cache.SetScale(1.5);
  cache.DrawSprite(p, *Assets, TSpriteId::spExplosion, 0, 0, 0, 1, 1);
  cache.DrawSprite(p, *Assets, TSpriteId::spExplosion, 0, 200, 150, 1, 1);
  EXPECT_EQ(p.worldTransform(), before);
  p.end();
  const QRect box = test::InkBox(img, img.rect(), 1);
  ASSERT_FALSE(box.isEmpty());
  EXPECT_GE(box.left(), 100);
  EXPECT_GE(box.top(), 50);
  EXPECT_LE(box.right(), 399);
  EXPECT_LE(box.bottom(), 274);
}

TEST_F(RenderCacheTest, StillPictureMatchesScaledDrawingToRounding) {
  // The background tiles and the logo stand still: their prepared copies
  // carry the sub-pixel position, so the picture is the same but for the
  // rounding of blending twice.
  const TImage& bg = *Assets->Frame(TSpriteId::spExplosion, 7);
  for (double scale : {1.40625, 1.25, 0.8}) {
    SCOPED_TRACE(scale);
    const QRectF where(170.5, 0, 192, 192);
    QImage slow = Black(), fast = Black();
    {
      QPainter p(&slow);
      RoomTransform(p, scale);
      p.setRenderHint(QPainter::SmoothPixmapTransform);
      p.drawImage(where, ToQImage(bg));
    }
    TRenderCache cache;
    for (int i = 0; i < 2; ++i) {  // the second draw uses the copy
      fast = Black();
      QPainter p(&fast);
      RoomTransform(p, scale);
      cache.DrawPicture(p, bg, where);
    }
    EXPECT_EQ(cache.Count(), 1u);
    int worst = 0;
    for (int y = 0; y < slow.height(); ++y)
      for (int x = 0; x < slow.width(); ++x)
        worst = std::max(worst, PixelDiff(slow.pixel(x, y), fast.pixel(x, y)));
    EXPECT_LE(worst, 3);
  }
}

TEST_F(RenderCacheTest, LargeTextPictureLooksLikeDrawnText) {
  // From 64 device pixels up Qt draws glyphs as outlines each time; such
  // texts come from a prepared picture that must look the same, also with
  // a shadow in the same picture.
  QFont font(QStringLiteral("Carlito"));
  font.setBold(true);
  font.setPixelSize(148);
  const QString text = QStringLiteral("Das Programm mit \u201EEsc\u201C verlassen.");
  const TTextShadow shadows[] = {{}, {0xFF3050C0, QPointF(21, 21)}};
  for (const double scale : {1.40625 / 3, 0.1}) {
    for (const TTextShadow& shadow : shadows) {
      SCOPED_TRACE(testing::Message() << scale << " shadow " << shadow.Color);
      QImage direct = Black(1200, 160), prepared = Black(1200, 160);
      TRenderCache cache;
      bool large = false;
      {
        QPainter p(&direct);
        p.translate(10.3, 0.6);
        p.scale(scale, scale);
        p.setFont(font);
        if (shadow.Color != 0) {
          p.setPen(QColor::fromRgba(shadow.Color));
          p.drawText(QPointF(0, 140) + shadow.Offset, text);
        }
        p.setPen(QColor(0xFF, 0xFF, 0x80));
        p.drawText(QPointF(0, 140), text);
      }
      for (int i = 0; i < 2; ++i) {  // the second time from the picture
        prepared = Black(1200, 160);
        QPainter p(&prepared);
        p.translate(10.3, 0.6);
        p.scale(scale, scale);
        large = TRenderCache::LargeText(p, font);
        if (large)
          cache.DrawText(p, text, font, 0xFFFFFF80, QPointF(0, 140), shadow);
      }
      EXPECT_EQ(large, scale > 0.2);
      if (!large) continue;
      EXPECT_EQ(cache.Count(), 1u);
      const QRect box = test::InkBox(direct, direct.rect(), 1);
      ASSERT_FALSE(box.isEmpty());
      EXPECT_EQ(test::InkBox(prepared, prepared.rect(), 1), box);
      EXPECT_LT(MeanDiff(direct.copy(box), prepared.copy(box)), 1.0);
    }
  }
}

TEST_F(RenderCacheTest, TintsLookLikeFillsOverTheFinishedPicture) {
  // A sky with sprites and a text under tints (a flash fresh and fading, a
  // pause veil, both), against Qt filling each tint over the finished
  // picture: the sky exactly, sprites and text to rounding.
  QLinearGradient sky(0, 0, 0, 250);
  sky.setColorAt(0, Qt::black);
  sky.setColorAt(1, QColor(0, 0, 0xA0));
  const QRectF room(0, 0, 400, 260);
  QFont font(QStringLiteral("Carlito"));
  font.setPixelSize(20);
  const std::vector<QRgb> cases[] = {
      {0x8CE8F8FF}, {0x0FE8F8FF}, {0xA0000010}, {0x46E8F8FF, 0xA0000010}};
  for (const std::vector<QRgb>& tints : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << tints.front());
    const auto draw = [&](bool ATinted, bool AObjects) {
      QImage img = Black();
      QPainter p(&img);
      RoomTransform(p, 1.40625);
      p.setClipRect(room);
      TRenderCache cache;
      cache.SetScale(1.40625);
      if (ATinted) cache.SetTints(tints);
      if (ATinted) {
        EXPECT_TRUE(TRenderCache::CanTintGradient(p, sky));
        cache.FillTintedGradient(p, room, sky);
      } else {
        p.fillRect(room, QBrush(sky));
      }
      if (AObjects) {
        cache.DrawSprite(p, *Assets, TSpriteId::spAst1, 0, 100, 80, 1, 1);
        cache.DrawSprite(p, *Assets, TSpriteId::spShip, 0, 250, 150, -1, 1);
        p.setFont(font);
        p.setPen(QColor::fromRgba(cache.TintedColor(0xFFFFFF80)));
        p.drawText(QPointF(20, 30), QStringLiteral("Punkte:  120"));
      }
      if (!ATinted)
        for (const QRgb tint : tints) p.fillRect(room, QColor::fromRgba(tint));
      return img;
    };
    EXPECT_EQ(draw(true, false), draw(false, false));
    const QImage ours = draw(true, true), qt = draw(false, true);
    int worst = 0;
    for (int y = 0; y < qt.height(); ++y)
      for (int x = 0; x < qt.width(); ++x)
        worst = std::max(worst, PixelDiff(qt.pixel(x, y), ours.pixel(x, y)));
    EXPECT_LE(worst, 3);
  }
}

TEST_F(RenderCacheTest, TintedCopiesFollowTheTintsAndGoWithTheirPictures) {
  // One cache through a fading flash and a veil, as the window keeps it
  // from frame to frame: each frame must show its own tints, never a copy
  // tinted for an earlier frame.
  QFont font(QStringLiteral("Carlito"));
  font.setPixelSize(40);
  const auto frame = [&](TRenderCache& ACache, std::span<const QRgb> ATints) {
    QImage img = Black();
    QPainter p(&img);
    RoomTransform(p, 1.40625);
    ACache.SetScale(1.40625);
    ACache.SetTints(ATints);
    ACache.DrawSprite(p, *Assets, TSpriteId::spAst1, 0, 100, 80, 1, 1);
    ACache.DrawText(p, QStringLiteral("Pause"), font, 0xFFFFFF80,
                    QPointF(20, 200));
    ACache.SetTints({});
    return img;
  };
  const std::vector<QRgb> frames[] = {{0x8CE8F8FF}, {0x8CE8F8FF}, {},
                                      {0x46E8F8FF}, {0x46E8F8FF, 0xA0000010},
                                      {}, {0x46E8F8FF}};
  TRenderCache kept;
  for (const std::vector<QRgb>& tints : frames) {
    SCOPED_TRACE(testing::Message() << tints.size() << " tints");
    TRenderCache fresh;
    EXPECT_EQ(frame(kept, tints), frame(fresh, tints));
  }
  EXPECT_EQ(kept.Count(), 4u);  // the sprite and the text, and their copies

  // The copies go with their pictures: with a new scale, and when the
  // texts are forgotten past their bound.
  kept.SetScale(1.25);
  EXPECT_EQ(kept.Count(), 0u);
  EXPECT_EQ(kept.Bytes(), 0u);
  QImage img = Black();
  QPainter p(&img);
  kept.SetTints(frames[0]);
  for (int i = 0; i < 65; ++i)
    kept.DrawText(p, QString::number(i), font, 0xFFFFFF80, QPointF(20, 200));
  EXPECT_EQ(kept.Count(), 2u);  // the last text and its copy
}

}  // namespace
}  // namespace kometora

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
