/*
 * Tests TAssets, which loads sprite frames, the background and the logo from a folder and builds
 * collision masks. They check the committed asset folder at its table sizes, then a temporary
 * folder of hand-written PNGs in many formats and of broken files. The picture cache must give
 * byte-for-byte what a direct decode gives, notice every change of the folder, fall back on damage
 * and sit in the user's cache folder. StoreContents turns a load into one string so that cached
 * and decoded loads can be compared. Last, FindAssetsFolder's search order is traced through a
 * temporary tree.
 */
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>

#include "png_fixtures.h"
#include "temp_folder.h"
#include "assets/UAssets.h"
#include "game/UGame.h"
#include "assets/UPictureCache.h"

namespace kometora {
namespace {

using test::TTempFolder;
using testing::WritePng;

// Frame files across all sprites. The missing list puts them at indices 0 to 246, the background
// at 247 and the logo at 248.
constexpr int FrameFiles = 247;
constexpr int AllFiles = FrameFiles + 2;  // + background and logo

// For example, frame 1 of spAst1 maps to Sprites/Asteroid1_1.png under the folder, the name the
// missing list reports.
std::string FramePath(const std::string& AFolder, TSpriteId ASprite, int AN) {
  return AFolder + "Sprites/" + SpriteDef(ASprite).FileName + "_" +
         std::to_string(AN) + ".png";
}

// Counts the frames that have a mask, per sprite. Sprites without a mask are not in the map at
// all.
std::map<TSpriteId, int> CountMasks(const TAssets& A) {
  std::map<TSpriteId, int> N;
  A.ForEachMask([&N](TSpriteId S, int, const TByteArr&) { ++N[S]; });
  return N;
}

// ---- the committed asset folder -------------------------------------------

class RealAssets : public ::testing::Test {
 protected:
  // Loaded once for the whole suite and shared by its tests, then deleted in TearDownTestSuite.
  static void SetUpTestSuite() {
    Assets = new TAssets;
    Assets->LoadFolder(KOMETORA_ASSETS_DIR);
  }
  static void TearDownTestSuite() { delete Assets; }
  static TAssets* Assets;
};
TAssets* RealAssets::Assets = nullptr;

TEST_F(RealAssets, EverythingPresentAtTableSize) {
  // The message is only streamed when the expectation fails, which is when the list is not empty,
  // so front() always has an element there.
  EXPECT_TRUE(Assets->Missing().empty()) << Assets->Missing().front();
  int Files = 0;
  for (int s = 0; s < SpriteCount; ++s) {
    const auto Sprite = static_cast<TSpriteId>(s);
    const TSpriteDef& D = SpriteDef(Sprite);
    // The assert stops the test on a count mismatch, so the frame indices below stay in range.
    ASSERT_EQ(int(Assets->Sprites(Sprite).size()), D.Frames);
    for (int n = 0; n < D.Frames; ++n, ++Files) {
      const TImage* P = Assets->Frame(Sprite, n);
      ASSERT_NE(P, nullptr) << D.FileName << n;
      EXPECT_EQ(P->Width, D.W) << D.FileName << n;
      EXPECT_EQ(P->Height, D.H) << D.FileName << n;
      EXPECT_TRUE(P->HasAlpha) << D.FileName << n;
    }
  }
  EXPECT_EQ(Files, FrameFiles);
  ASSERT_NE(Assets->Background(), nullptr);
  EXPECT_EQ(Assets->Background()->Width, 1024);
  EXPECT_EQ(Assets->Background()->Height, 768);
  ASSERT_NE(Assets->Logo(), nullptr);
  EXPECT_LE(Assets->Logo()->Width, 824);
  EXPECT_LE(Assets->Logo()->Height, 140);
}

TEST_F(RealAssets, MasksOfEveryPixelExactFrame) {
  // Only these sprites get masks, and each gets one per frame.
  const std::map<TSpriteId, int> Want = {
      {TSpriteId::spShip, 4},   {TSpriteId::spEnemy, 4},
      {TSpriteId::spAst1, 16},  {TSpriteId::spAst2, 16},
      {TSpriteId::spAst3, 16},  {TSpriteId::spAst4, 16},
      {TSpriteId::spDebris, 16}, {TSpriteId::spHunter, 6}};
  EXPECT_EQ(CountMasks(*Assets), Want);
  // Every mask has a body, and the frame's corners are free.
  Assets->ForEachMask([](TSpriteId S, int n, const TByteArr& M) {
    const TSpriteDef& D = SpriteDef(S);
    // A mask byte of 1 means covered. More than a tenth of each mask must be covered, while the
    // first and last bytes, the top-left and bottom-right corners, must be free.
    const auto Covered = std::count(M.begin(), M.end(), 1);
    EXPECT_GT(Covered, M.size() / 10) << D.FileName << n;
    EXPECT_EQ(M[0], 0) << D.FileName << n;
    EXPECT_EQ(M[M.size() - 1], 0) << D.FileName << n;
  });
}

TEST_F(RealAssets, ShipBodyWithinItsBox) {
  const TSpriteDef& D = SpriteDef(TSpriteId::spShip);
  ASSERT_EQ(Assets->Masks(TSpriteId::spShip).size(), 4u);
  for (const TByteArr& M : Assets->Masks(TSpriteId::spShip)) {
    ASSERT_EQ(M.size(), std::size_t(D.W * D.H));
    bool InBox = true;
    for (int y = 0; y < D.H; ++y)
      for (int x = 50; x < D.W; ++x)  // the flame left of 50 may leave the box
        if (M[std::size_t(y * D.W + x)] &&
            (x > D.BR || y < D.BT || y > D.BB))
          InBox = false;
    EXPECT_TRUE(InBox);
  }
}

// Builds a placed instance with scale 1 and animation speed 1, leaving the other fields at their
// defaults.
TInst Place(TObjKind K, TSpriteId S, double X, double Y) {
  TInst I;
  I.Kind = K;
  I.Sprite = S;
  I.X = X;
  I.Y = Y;
  I.XScale = 1;
  I.ImageSpeed = 1;
  return I;
}

TEST_F(RealAssets, ShipOverAnAsteroidsCornerDoesNotCollide) {
  TGame Game(1024, false, 1);
  // Hands the loaded masks to the game, so Collide can look past the boxes.
  Assets->ApplyMasks(Game);
  const TInst Rock = Place(TObjKind::okAst1, TSpriteId::spAst1, 500, 400);
  // Box corners overlap by 8 x 8 units over the rock's transparent corner.
  const TInst Corner = Place(TObjKind::okShip, TSpriteId::spShip, 396, 338);
  double L, T, R, B, L2, T2, R2, B2;
  Game.BBox(Corner, L, T, R, B);
  Game.BBox(Rock, L2, T2, R2, B2);
  // The two boxes do overlap, so the false results that follow must come from the masks.
  ASSERT_LT(L2, R);
  ASSERT_LT(T2, B);
  EXPECT_FALSE(Game.Collide(Corner, Rock));
  EXPECT_FALSE(Game.Collide(Rock, Corner));
  const TInst Body = Place(TObjKind::okShip, TSpriteId::spShip, 440, 400);
  EXPECT_TRUE(Game.Collide(Body, Rock));
  EXPECT_TRUE(Game.Collide(Rock, Body));
}

// ---- fixtures of bad and unusual files --------------------------------------

class FolderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test starts with an empty Sprites folder and writes only the files it needs.
    std::filesystem::create_directories(Dir.Dir() / "Sprites");
  }
  std::string Ast(int n = 0) const {
    return FramePath(Dir.Path(), TSpriteId::spAst1, n);
  }
  TTempFolder Dir;
  TAssets Assets;
};

TEST_F(FolderFixture, MissingFolderListsEveryFile) {
  Assets.LoadFolder(Dir.Path() + "nowhere");
  // A trailing delimiter is appended to the folder name.
  EXPECT_EQ(Assets.Folder(), Dir.Path() + "nowhere/");
  const auto& M = Assets.Missing();
  ASSERT_EQ(int(M.size()), AllFiles);
  EXPECT_EQ(M[0], "Raumschiff_0.png");
  // The ship's four frames take indices 0 to 3, so the next sprite's first frame is at index 4.
  EXPECT_EQ(M[4], "RaumschiffBlinkend_0.png");
  EXPECT_EQ(M[246], "Energieblitz_7.png");
  EXPECT_EQ(M[247], "Sternenhimmel.png");
  EXPECT_EQ(M[248], "Logo.png");
  EXPECT_TRUE(CountMasks(Assets).empty());
  EXPECT_EQ(Assets.Frame(TSpriteId::spShip, 0), nullptr);
  EXPECT_EQ(Assets.Background(), nullptr);
  EXPECT_EQ(Assets.Logo(), nullptr);
  // Missing frames still have their slots, so indices stay meaningful.
  EXPECT_EQ(Assets.Sprites(TSpriteId::spExplosion).size(), 65u);
  EXPECT_EQ(Assets.Masks(TSpriteId::spAst1).size(), 16u);
}

TEST_F(FolderFixture, FrameOutOfRangeIsAbsent) {
  // Before any load, every lookup is null.
  EXPECT_EQ(Assets.Frame(TSpriteId::spShip, 0), nullptr);  // nothing loaded
  const auto Px = testing::RgbaPixels(128, 49, 9, 9, 9,
                                      [](int, int) { return 255; });
  for (int n = 0; n < 4; ++n)
    ASSERT_TRUE(WritePng(FramePath(Dir.Path(), TSpriteId::spShip, n), 128, 49,
                         PNG_FORMAT_RGBA, Px.data()));
  Assets.LoadFolder(Dir.Path());
  EXPECT_NE(Assets.Frame(TSpriteId::spShip, 3), nullptr);
  EXPECT_EQ(Assets.Frame(TSpriteId::spShip, 4), nullptr);
  EXPECT_EQ(Assets.Frame(TSpriteId::spShip, -1), nullptr);
  // Sprite ids past either end give null rather than reading outside the table.
  EXPECT_EQ(Assets.Frame(static_cast<TSpriteId>(SpriteCount), 0), nullptr);
  EXPECT_EQ(Assets.Frame(static_cast<TSpriteId>(-1), 0), nullptr);
}

// One asteroid frame written in various ways; the rest of the folder is empty.
struct TFileCase {
  // Drawn means Frame is not null. Masked means a mask was built for the frame.
  const char* Name;
  bool Readable;  // else listed with " (nicht lesbar)"
  bool Drawn;
  bool Masked;
  int Covered;    // covered mask pixels when Masked
};

// Visible (alpha > 0) where x < 10; alpha 1 at x == 9 is still covered.
int AstAlpha(int x, int) { return x < 9 ? 200 : x == 9 ? 1 : 0; }

// Each name writes the first asteroid frame, 106 by 106, in one format or as a broken file. An
// unknown name writes nothing.
void WriteCase(const std::string& AName, const std::string& AFile) {
  const int W = 106, H = 106;
  if (AName == "rgba") {
    const auto Px = testing::RgbaPixels(W, H, 90, 80, 70, AstAlpha);
    WritePng(AFile, W, H, PNG_FORMAT_RGBA, Px.data());
  } else if (AName == "rgb") {
    std::vector<std::uint8_t> Px(std::size_t(W) * H * 3, 50);
    WritePng(AFile, W, H, PNG_FORMAT_RGB, Px.data());
  } else if (AName == "palette") {
    // A two-entry palette: index 0 is transparent and index 1 is an opaque colour. The first ten
    // columns use index 1, so 10 * 106 pixels are covered.
    const std::uint8_t Map[] = {0, 0, 0, 0, 120, 110, 100, 255};
    std::vector<std::uint8_t> Idx(std::size_t(W) * H);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) Idx[std::size_t(y * W + x)] = x < 10;
    WritePng(AFile, W, H, PNG_FORMAT_RGBA_COLORMAP, Idx.data(), Map, 2);
  } else if (AName == "16bit") {
    std::vector<std::uint16_t> Px;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        // Any nonzero 16-bit alpha counts as covered, so again only the first ten columns are.
        const std::uint16_t A = x < 10 ? 40000 : 0;
        Px.insert(Px.end(), {A, A, A, A});
      }
    WritePng(AFile, W, H, PNG_FORMAT_LINEAR_RGB_ALPHA, Px.data());
  } else if (AName == "grey+alpha") {
    std::vector<std::uint8_t> Px;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        Px.insert(Px.end(), {150, std::uint8_t(AstAlpha(x, y))});
    WritePng(AFile, W, H, PNG_FORMAT_GA, Px.data());
  } else if (AName == "narrower") {
    // Two columns narrower than the table: the picture loads, but no mask is built.
    const auto Px = testing::RgbaPixels(W - 2, H, 1, 1, 1, AstAlpha);
    WritePng(AFile, W - 2, H, PNG_FORMAT_RGBA, Px.data());
  } else if (AName == "transposed") {  // same byte count, other shape
    // 53 * 212 = 11236 = 106 * 106, so only a check of the shape, not of the byte count, can
    // reject the mask.
    const auto Px = testing::RgbaPixels(53, 212, 1, 1, 1, AstAlpha);
    WritePng(AFile, 53, 212, PNG_FORMAT_RGBA, Px.data());
  } else if (AName == "text") {
    testing::WriteBytes(AFile, {'n', 'o', ' ', 'p', 'n', 'g', '\n'});
  } else if (AName == "empty") {
    testing::WriteBytes(AFile, {});
  } else if (AName == "fifo") {  // opening it to read would wait for a writer
    ASSERT_EQ(mkfifo(AFile.c_str(), 0600), 0);
  } else if (AName == "truncated") {
    const auto Px = testing::RgbaPixels(W, H, 9, 8, 7, [](int x, int y) {
      return (x * 31 + y * 17) & 255;
    });
    WritePng(AFile, W, H, PNG_FORMAT_RGBA, Px.data());
    auto Bytes = testing::ReadBytes(AFile);
    // Keeps two thirds of a valid file, so decoding fails part of the way through the data.
    Bytes.resize(Bytes.size() * 2 / 3);
    testing::WriteBytes(AFile, Bytes);
  }
}

TEST_F(FolderFixture, EachKindOfFile) {
  // Columns 0 to 9 are covered, including x = 9 with alpha 1, which gives 10 * 106 covered pixels.
  // Narrower or transposed frames are drawn without a mask.
  const TFileCase Cases[] = {
      {"rgba", true, true, true, 10 * 106},
      {"rgb", true, true, true, 106 * 106},  // no alpha: all covered
      {"palette", true, true, true, 10 * 106},
      {"16bit", true, true, true, 10 * 106},
      {"grey+alpha", true, true, true, 10 * 106},
      {"narrower", true, true, false, 0},
      {"transposed", true, true, false, 0},
      {"text", false, false, false, 0},
      {"empty", false, false, false, 0},
      {"fifo", false, false, false, 0},
      {"truncated", false, false, false, 0},
  };
  for (const TFileCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    // Removed first so the fifo can be created; mkfifo would fail on an existing path.
    std::filesystem::remove(Ast(0));
    WriteCase(C.Name, Ast(0));
    Assets.LoadFolder(Dir.Path());
    const auto& M = Assets.Missing();
    // A readable frame leaves the missing list, while an unreadable one stays in it with a suffix.
    ASSERT_EQ(int(M.size()), AllFiles - (C.Readable ? 1 : 0));
    // Loading went on past this file: the next one is listed after it.
    const auto At = std::find(M.begin(), M.end(), "Asteroid1_1.png");
    ASSERT_NE(At, M.end());
    if (!C.Readable) {
      // The unreadable frame is listed just before the next frame, tagged as unreadable.
      EXPECT_EQ(*(At - 1), "Asteroid1_0.png (nicht lesbar)");
    }
    EXPECT_EQ(Assets.Frame(TSpriteId::spAst1, 0) != nullptr, C.Drawn);
    const auto Masks = CountMasks(Assets);
    EXPECT_EQ(Masks.count(TSpriteId::spAst1), C.Masked ? 1u : 0u);
    if (C.Masked) {
      const TByteArr& Mask = Assets.Masks(TSpriteId::spAst1)[0];
      EXPECT_EQ(std::count(Mask.begin(), Mask.end(), 1), C.Covered);
    }
  }
}

TEST_F(FolderFixture, PicturesArePremultiplied) {
  WriteCase("rgba", Ast(0));  // colour (90, 80, 70), alpha 200 / 1 / 0
  Assets.LoadFolder(Dir.Path());
  const TImage* P = Assets.Frame(TSpriteId::spAst1, 0);
  ASSERT_NE(P, nullptr);
  // The stride is in bytes: four per pixel, 106 pixels per row.
  EXPECT_EQ(P->Stride, 106 * 4);
  // The alpha 200 is 0xC8 in the top byte. Green 80 * 200 / 255 = 62.7 rounds to 63 (0x3F), and
  // blue 70 * 200 / 255 = 54.9 rounds to 55 (0x37).
  EXPECT_EQ(P->Pixels[0], 0xC8473F37u);  // 90 * 200 / 255 = 70.6 -> 71, ...
  // With alpha 1, every colour channel premultiplies to 0.
  EXPECT_EQ(P->Pixels[9], 0x01000000u);
  EXPECT_EQ(P->Pixels[10], 0x00000000u);
}

TEST_F(FolderFixture, MasksOfAllFramesAreHandedOverInOrder) {
  // Frames 0 and 2 of the ship and frame 5 of the UFO exist.
  const auto Ship = testing::RgbaPixels(128, 49, 1, 1, 1,
                                        [](int x, int) { return x == 60; });
  // Missing frames get no mask call, and the calls run by sprite, then by frame. The ship's opaque
  // column 60 shows up as mask byte 60 of row 0.
  const auto Ufo = testing::RgbaPixels(92, 46, 1, 1, 1,
                                       [](int, int y) { return y == 20; });
  for (int n : {0, 2})
    WritePng(FramePath(Dir.Path(), TSpriteId::spShip, n), 128, 49,
             PNG_FORMAT_RGBA, Ship.data());
  WritePng(FramePath(Dir.Path(), TSpriteId::spHunter, 5), 92, 46,
           PNG_FORMAT_RGBA, Ufo.data());
  Assets.LoadFolder(Dir.Path());
  std::vector<std::pair<TSpriteId, int>> Calls;
  Assets.ForEachMask([&](TSpriteId S, int n, const TByteArr& M) {
    Calls.emplace_back(S, n);
    EXPECT_EQ(M.size(), std::size_t(SpriteDef(S).W) * SpriteDef(S).H);
  });
  const std::vector<std::pair<TSpriteId, int>> Want = {
      {TSpriteId::spShip, 0}, {TSpriteId::spShip, 2}, {TSpriteId::spHunter, 5}};
  EXPECT_EQ(Calls, Want);
  EXPECT_EQ(Assets.Masks(TSpriteId::spShip)[0][60], 1);
  EXPECT_EQ(Assets.Masks(TSpriteId::spShip)[0][61], 0);
}

TEST_F(FolderFixture, LoadingAgainReplacesEverything) {
  WriteCase("rgba", Ast(0));
  WriteCase("rgba", Dir.Path() + "Logo.png");
  Assets.LoadFolder(Dir.Path());
  ASSERT_NE(Assets.Logo(), nullptr);
  EXPECT_EQ(int(Assets.Missing().size()), AllFiles - 2);
  // A load from a missing folder drops the logo, the frames and the masks of the previous load.
  Assets.LoadFolder(Dir.Path() + "nowhere/");
  EXPECT_EQ(int(Assets.Missing().size()), AllFiles);
  EXPECT_EQ(Assets.Logo(), nullptr);
  EXPECT_EQ(Assets.Frame(TSpriteId::spAst1, 0), nullptr);
  EXPECT_TRUE(CountMasks(Assets).empty());
}

// ---- the cache of decoded pictures ----------------------------------------

// Everything a load gives: the missing list, every picture's pixels and
// every mask.
std::string StoreContents(const TAssets& A) {
  // Missing names one per line, then each picture as WxH, an "a" if it has alpha and its raw
  // four-byte pixels, "-" for an absent picture, and last each mask tagged with sprite and frame.
  std::string S;
  for (const std::string& M : A.Missing()) S += M + "\n";
  auto Picture = [&S](const TImage* P) {
    if (!P) return void(S += "-\n");
    S += std::to_string(P->Width) + "x" + std::to_string(P->Height) +
         (P->HasAlpha ? "a" : "") + ":";
    S.append(reinterpret_cast<const char*>(P->Pixels),
             std::size_t(P->Width) * std::size_t(P->Height) * 4);
  };
  for (int s = 0; s < SpriteCount; ++s)
    for (const TPicture& P : A.Sprites(static_cast<TSpriteId>(s))) Picture(P.get());
  Picture(A.Background());
  Picture(A.Logo());
  A.ForEachMask([&S](TSpriteId ASprite, int AFrame, const TByteArr& AMask) {
    S += std::to_string(int(ASprite)) + "/" + std::to_string(AFrame) + ":";
    S.append(AMask.begin(), AMask.end());
  });
  return S;
}

std::string Decoded(const std::string& AFolder) {
  TAssets A;
  A.LoadFolder(AFolder);
  return StoreContents(A);
}

// Loads through ACache; whether the cache was used goes to AFromCache.
std::string ThroughCache(const std::string& AFolder, const std::string& ACache,
                         bool& AFromCache) {
  TAssets A;
  A.LoadFolder(AFolder, ACache);
  AFromCache = A.FromCache();
  return StoreContents(A);
}

TEST(PictureCache, SecondLoadOfTheRealFolderComesFromTheCacheUnchanged) {
  TTempFolder Dir;
  // The cache sits in a subfolder that does not exist yet, so the first load must create it.
  const std::string Cache = Dir.Path() + "sub/pictures.cache";
  const std::string Want = Decoded(KOMETORA_ASSETS_DIR);
  bool FromCache = true;
  // The first load decodes and writes the cache; the second reads it and must give the same
  // string.
  EXPECT_EQ(ThroughCache(KOMETORA_ASSETS_DIR, Cache, FromCache), Want);
  EXPECT_FALSE(FromCache);
  EXPECT_EQ(ThroughCache(KOMETORA_ASSETS_DIR, Cache, FromCache), Want);
  EXPECT_TRUE(FromCache);
}

TEST_F(FolderFixture, CacheFollowsEveryChangeOfTheFolder) {
  const std::string Cache = Dir.Path() + "pictures.cache";
  const std::string Other = Dir.Path() + "other/";
  std::filesystem::create_directories(Other + "Sprites");
  WriteCase("rgba", Ast(0));
  WriteCase("text", Ast(1));
  WriteCase("rgba", Other + "Logo.png");
  // Each step changes the folder (or loads another one) and must be seen.
  const std::vector<std::pair<const char*, std::function<void()>>> Steps = {
      {"rewritten", [&] { WriteCase("rgb", Ast(0)); }},
      {"now readable", [&] { WriteCase("palette", Ast(1)); }},
      {"removed", [&] { std::filesystem::remove(Ast(0)); }},
      {"added", [&] { WriteCase("grey+alpha", Dir.Path() + "Logo.png"); }},
      {"other folder", [] {}},
  };
  bool FromCache = false;
  // Primes the cache. Each step must then miss the cache once, after the change, and hit it on the
  // reload.
  ThroughCache(Dir.Path(), Cache, FromCache);
  for (const auto& [Name, Change] : Steps) {
    SCOPED_TRACE(Name);
    Change();
    // The other folder shares the cache file, so a cache written for one folder must not serve the
    // other.
    const std::string Folder = std::string(Name) == "other folder" ? Other : Dir.Path();
    EXPECT_EQ(ThroughCache(Folder, Cache, FromCache), Decoded(Folder));
    EXPECT_FALSE(FromCache);
    EXPECT_EQ(ThroughCache(Folder, Cache, FromCache), Decoded(Folder));
    EXPECT_TRUE(FromCache);
  }
}

TEST_F(FolderFixture, DamagedCacheIsDecodedAgainAndRewritten) {
  const std::string Cache = Dir.Path() + "pictures.cache";
  WriteCase("rgba", Ast(0));
  WriteCase("narrower", Dir.Path() + "Logo.png");
  bool FromCache = false;
  ThroughCache(Dir.Path(), Cache, FromCache);
  const std::vector<std::uint8_t> Good = testing::ReadBytes(Cache);
  const std::string Want = Decoded(Dir.Path());
  // Header: magic, version, file count, pixel and mask totals, folder
  // length, check; then the folder and one 64-byte entry per file, whose
  // stamp (48 bytes) is followed by width and height. The logo comes last.
  const std::size_t Entries = 48 + Dir.Path().size();
  const std::size_t Logo = Entries + std::size_t(AllFiles - 1) * 64;
  const std::size_t Width0 = Logo + 48, Height0 = Logo + 52;
  const std::vector<std::pair<const char*, std::function<void(std::vector<std::uint8_t>&)>>> Damages = {
      {"empty", [](auto& B) { B.clear(); }},
      {"truncated", [](auto& B) { B.resize(B.size() - 1); }},
      {"longer", [](auto& B) { B.push_back(0); }},
      {"magic", [](auto& B) { B[0] ^= 1; }},
      {"version", [](auto& B) { B[8] ^= 1; }},
      {"file count", [](auto& B) { B[12] ^= 1; }},
      {"pixel total", [](auto& B) { B[16] ^= 1; }},
      {"mask total", [](auto& B) { B[24] ^= 1; }},
      {"folder", [Entries](auto& B) { B[Entries - 1] ^= 1; }},
      {"check", [](auto& B) { B[40] ^= 1; }},
      {"stamp", [Entries](auto& B) { B[Entries] ^= 1; }},
      {"missing file's size", [Entries](auto& B) { B[Entries + 48] = 1; }},
      {"huge width", [Width0](auto& B) { B[Width0 + 3] = 0x7F; }},
      {"negative height", [Height0](auto& B) { B[Height0 + 3] = 0x80; }},
      {"shape swapped", [Width0, Height0](auto& B) {
         std::swap_ranges(B.begin() + long(Width0), B.begin() + long(Width0) + 4,
                          B.begin() + long(Height0));
       }},
  };
  for (const auto& [Name, Damage] : Damages) {
    SCOPED_TRACE(Name);
    std::vector<std::uint8_t> Bytes = Good;
    Damage(Bytes);
    testing::WriteBytes(Cache, Bytes);
    EXPECT_EQ(ThroughCache(Dir.Path(), Cache, FromCache), Want);
    EXPECT_FALSE(FromCache);
    // After any damage, the load decodes again and writes back a cache identical to the good one.
    EXPECT_EQ(testing::ReadBytes(Cache), Good);
  }
  // A cache that cannot be read or written leaves the load as it is.
  std::filesystem::remove(Cache);
  // A folder at the cache's path can be neither read nor written as a file.
  std::filesystem::create_directories(Cache);
  EXPECT_EQ(ThroughCache(Dir.Path(), Cache, FromCache), Want);
  EXPECT_FALSE(FromCache);
}

TEST(PictureCache, LivesInTheUsersCacheFolder) {
  struct TCase {
    const char* Xdg;   // nullptr: unset
    const char* Home;  // nullptr: unset
    std::string Want;  // empty: the account's home folder
  } Cases[] = {
      {"/x/cache", "/home/anna", "/x/cache/kometora/pictures.cache"},
      {"relative", "/home/anna", "/home/anna/.cache/kometora/pictures.cache"},
      {nullptr, "/home/anna", "/home/anna/.cache/kometora/pictures.cache"},
      {nullptr, nullptr, ""},
  };
  // With HOME unset, the account's home folder from the password database is expected.
  const std::string Account = std::string(getpwuid(getuid())->pw_dir) + "/.cache/kometora/pictures.cache";
  const char* OldXdg = getenv("XDG_CACHE_HOME");
  const char* OldHome = getenv("HOME");
  // The values are copied because setenv and unsetenv may overwrite the strings that getenv
  // returned.
  const std::string SavedXdg = OldXdg ? OldXdg : "", SavedHome = OldHome ? OldHome : "";
  auto Put = [](const char* AName, const char* AValue) {
    if (AValue) setenv(AName, AValue, 1);
    else unsetenv(AName);
  };
  // A relative XDG_CACHE_HOME is ignored in favour of HOME/.cache.
  for (const TCase& C : Cases) {
    Put("XDG_CACHE_HOME", C.Xdg);
    Put("HOME", C.Home);
    EXPECT_EQ(DefaultPictureCacheFile(), C.Want.empty() ? Account : C.Want);
  }
  // Restores both variables, unsetting those that were unset before.
  Put("XDG_CACHE_HOME", OldXdg ? SavedXdg.c_str() : nullptr);
  Put("HOME", OldHome ? SavedHome.c_str() : nullptr);
}

TEST(FindAssetsFolder, TriesBesideThenOneAndTwoFoldersUpThenTheShareFolder) {
  TTempFolder Dir;
  const auto Deep = Dir.Dir() / "top" / "build" / "bin";
  std::filesystem::create_directories(Deep);
  const std::string Base = Deep.string();
  // With no candidate present, the folder beside the executable is returned anyway. Each later
  // step adds a closer candidate: share loses to two folders up, two up loses to one up, and one
  // up loses to beside.
  EXPECT_EQ(FindAssetsFolder(Base), Base + "/Assets/");  // none: beside
  // As installed: <prefix>/bin/kometora and <prefix>/share/kometora/Assets/.
  std::filesystem::create_directories(Dir.Dir() / "top" / "build" / "share" /
                                      "kometora" / "Assets" / "Sprites");
  EXPECT_EQ(FindAssetsFolder(Base), Dir.Path() + "top/build/share/kometora/Assets/");
  std::filesystem::create_directories(Dir.Dir() / "top" / "Assets" / "Sprites");
  EXPECT_EQ(FindAssetsFolder(Base), Dir.Path() + "top/Assets/");
  std::filesystem::create_directories(Dir.Dir() / "top" / "build" / "Assets" /
                                      "Sprites");
  // A trailing delimiter in the argument gives the same result.
  EXPECT_EQ(FindAssetsFolder(Base + "/"), Dir.Path() + "top/build/Assets/");
  // A folder without "Sprites" does not count.
  std::filesystem::create_directories(Deep / "Assets");
  EXPECT_EQ(FindAssetsFolder(Base), Dir.Path() + "top/build/Assets/");
  std::filesystem::create_directories(Deep / "Assets" / "Sprites");
  EXPECT_EQ(FindAssetsFolder(Base), Base + "/Assets/");
}

// This test runs from <build>/tests/assets/: the build's link to the
// committed folder is two folders up, the third candidate.
TEST(FindAssetsFolder, FromTheExecutableFindsTheBuildsLink) {
  // Starts from the real executable's folder. The result is absolute, ends with a delimiter and
  // contains Sprites.
  const std::string F = FindAssetsFolder();
  ASSERT_FALSE(F.empty());
  EXPECT_EQ(F.front(), '/');
  EXPECT_EQ(F.back(), '/');
  EXPECT_TRUE(std::filesystem::is_directory(F + "Sprites")) << F;
  EXPECT_EQ(std::filesystem::path(F).parent_path().filename(), "Assets");
}

}  // namespace
}  // namespace kometora
