/*
 * Tests the PNG decoder, which yields pixels packed with alpha in the top byte, the row-by-row
 * decode into caller memory, the pixel arena and the size-capped whole-file reader. Fixtures are
 * written in libpng's PNG_FORMAT_* layouts and decoded from their bytes; some tests damage those
 * bytes and repair the chunk CRCs with zlib's crc32 so the damage reaches the decoder. The rule
 * checked throughout is that success yields Width times Height pixels and failure leaves Pixels
 * empty.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <set>
#include <thread>

#include "platform/UFileUtil.h"
#include "platform/UPixelArena.h"
#include "png_fixtures.h"
#include "temp_folder.h"
#include "base/UPngImage.h"

namespace kometora {
namespace {

using testing::ReadBytes;
using test::TTempFolder;
using testing::WritePng;

// Success comes back through AOk so the caller still receives the pixels either way.
TPngPixels DecodeFile(const std::string& AFile, bool& AOk) {
  const auto Bytes = ReadBytes(AFile);
  TPngPixels P;
  AOk = DecodePng(Bytes.data(), Bytes.size(), P);
  return P;
}

TEST(PngDecode, RgbaKeepsStraightColourAndAlpha) {
  TTempFolder Dir;
  const std::uint8_t Px[] = {255, 0, 0, 128,  0, 10, 20, 0,
                             1, 2, 3, 255,    200, 100, 50, 1};
  ASSERT_TRUE(WritePng(Dir.Path() + "a.png", 2, 2, PNG_FORMAT_RGBA, Px));
  bool Ok;
  const TPngPixels P = DecodeFile(Dir.Path() + "a.png", Ok);
  ASSERT_TRUE(Ok);
  EXPECT_EQ(P.Width, 2);
  EXPECT_EQ(P.Height, 2);
  EXPECT_TRUE(P.HasAlpha);
  // Packed as 0xAARRGGBB with colour not premultiplied: input 255,0,0,128 gives 0x80FF0000, and
  // the zero-alpha pixel still keeps its colour 0A14.
  const std::vector<std::uint32_t> Want = {0x80FF0000u, 0x00000A14u,
                                           0xFF010203u, 0x01C86432u};
  EXPECT_EQ(std::vector<std::uint32_t>(P.Pixels.begin(), P.Pixels.end()), Want);
}

TEST(PngDecode, OtherColourTypesBecomeArgb) {
  TTempFolder Dir;
  const std::uint8_t Rgb[] = {10, 20, 30, 40, 50, 60};
  ASSERT_TRUE(WritePng(Dir.Path() + "rgb.png", 2, 1, PNG_FORMAT_RGB, Rgb));
  const std::uint8_t Ga[] = {77, 0, 88, 255};
  ASSERT_TRUE(WritePng(Dir.Path() + "ga.png", 2, 1, PNG_FORMAT_GA, Ga));
  const std::uint8_t Map[] = {0, 0, 0, 0, 255, 255, 0, 255};  // RGBA entries
  const std::uint8_t Idx[] = {1, 0};
  ASSERT_TRUE(WritePng(Dir.Path() + "pal.png", 2, 1, PNG_FORMAT_RGBA_COLORMAP,
                       Idx, Map, 2));
  const std::uint16_t Wide[] = {0, 0, 0, 0, 65535, 65535, 65535, 65535};
  ASSERT_TRUE(WritePng(Dir.Path() + "16.png", 2, 1,
                       PNG_FORMAT_LINEAR_RGB_ALPHA, Wide));
  // RGB gets alpha FF and alone reports no alpha; grey 88 with alpha 255 gives 0xFF585858; palette
  // index 1 picks opaque yellow; 16-bit white gives 0xFFFFFFFF.
  struct TCase {
    const char* File;
    bool HasAlpha;
    std::uint32_t P0, P1;
  } Cases[] = {
      {"rgb.png", false, 0xFF0A141Eu, 0xFF28323Cu},
      {"ga.png", true, 0x00000000u, 0xFF585858u},
      {"pal.png", true, 0xFFFFFF00u, 0x00000000u},
      {"16.png", true, 0x00000000u, 0xFFFFFFFFu},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.File);
    bool Ok;
    const TPngPixels P = DecodeFile(Dir.Path() + C.File, Ok);
    ASSERT_TRUE(Ok);
    EXPECT_EQ(P.HasAlpha, C.HasAlpha);
    ASSERT_EQ(P.Pixels.size(), 2u);
    EXPECT_EQ(P.Pixels[1], C.P1);
    // A fully transparent pixel's colour does not matter.
    if ((C.P0 >> 24) == 0)
      EXPECT_EQ(P.Pixels[0] >> 24, 0u);
    else
      EXPECT_EQ(P.Pixels[0], C.P0);
  }
}

TEST(PngDecode, RejectsWhatIsNotACompletePng) {
  TTempFolder Dir;
  const auto Px = testing::RgbaPixels(40, 40, 1, 2, 3,
                                      [](int x, int y) { return x ^ y; });
  ASSERT_TRUE(WritePng(Dir.Path() + "ok.png", 40, 40, PNG_FORMAT_RGBA,
                       Px.data()));
  const auto Good = ReadBytes(Dir.Path() + "ok.png");
  const std::vector<std::uint8_t> Text = {'h', 'e', 'l', 'l', 'o'};
  // A file cut in half, so its chunks end early.
  const std::vector<std::uint8_t> Cut(Good.begin(),
                                      Good.begin() + long(Good.size() / 2));
  std::vector<std::uint8_t> Corrupt = Good;
  Corrupt[Corrupt.size() / 2] ^= 0xFF;  // breaks the data chunk's CRC
  const std::vector<const std::vector<std::uint8_t>*> Bad = {&Text, &Cut,
                                                             &Corrupt};
  for (const auto* Bytes : Bad) {
    TPngPixels P;
    EXPECT_FALSE(DecodePng(Bytes->data(), Bytes->size(), P));
    EXPECT_TRUE(P.Pixels.empty());
  }
  TPngPixels P;
  // Null with zero length is refused; the intact file still decodes, so the refusals above come
  // from the damage, not the fixture.
  EXPECT_FALSE(DecodePng(nullptr, 0, P));
  EXPECT_TRUE(DecodePng(Good.data(), Good.size(), P));
}

TEST(PngDecode, RefusesGiantDimensionsWithoutAllocating) {
  TTempFolder Dir;
  const std::uint8_t Px[] = {1, 2, 3, 4};
  ASSERT_TRUE(WritePng(Dir.Path() + "a.png", 1, 1, PNG_FORMAT_RGBA, Px));
  auto Bytes = ReadBytes(Dir.Path() + "a.png");
  // IHDR: width at 16, height at 20, CRC over type and data at 29.
  for (int i : {16, 20}) {
    // Both dimensions become 0x000186A0, 100000, big-endian, asking for ten billion pixels.
    Bytes[i] = 0; Bytes[i + 1] = 0x01; Bytes[i + 2] = 0x86; Bytes[i + 3] = 0xA0;
  }
  // The CRC covers the 4 type bytes and 13 data bytes from offset 12, 17 in all, so the header
  // passes its checksum and only its size can cause the refusal.
  const uLong Crc = crc32(0, Bytes.data() + 12, 17);
  for (int i = 0; i < 4; ++i) Bytes[29 + i] = std::uint8_t(Crc >> (24 - 8 * i));
  TPngPixels P;
  EXPECT_FALSE(DecodePng(Bytes.data(), Bytes.size(), P));
}

// Rewrites every chunk's CRC, so that damaged contents reach the decoder
// instead of failing the checksum.
void FixCrcs(std::vector<std::uint8_t>& B) {
  // Chunks follow the 8-byte signature; each is 4 length bytes, 4 type bytes, Len data bytes and a
  // 4-byte CRC, 12 plus Len.
  for (std::size_t At = 8; At + 12 <= B.size();) {
    const std::uint32_t Len = std::uint32_t(B[At]) << 24 | B[At + 1] << 16 |
                              B[At + 2] << 8 | B[At + 3];
    // Stops at a length running past the end, as truncation or a damaged length byte can make;
    // with At + 12 known to fit, this subtraction cannot wrap.
    if (Len > B.size() - At - 12) return;
    // The CRC covers type and data, starting 4 bytes into the chunk.
    const uLong Crc = crc32(0, B.data() + At + 4, uInt(Len + 4));
    for (int i = 0; i < 4; ++i)
      B[At + 8 + Len + std::size_t(i)] = std::uint8_t(Crc >> (24 - 8 * i));
    At += 12 + Len;
  }
}

TEST(PngDecode, SurvivesDamagedFiles) {
  TTempFolder Dir;
  const auto Px = testing::RgbaPixels(37, 23, 200, 100, 50,
                                      [](int x, int y) { return (x * y) & 255; });
  ASSERT_TRUE(WritePng(Dir.Path() + "ok.png", 37, 23, PNG_FORMAT_RGBA,
                       Px.data()));
  const auto Good = ReadBytes(Dir.Path() + "ok.png");
  // A fixed 64-bit linear congruential generator damages the same bytes on every run; the high
  // bits are returned because its low bits repeat quickly.
  std::uint64_t Seed = 12345;
  auto Next = [&Seed] {
    Seed = Seed * 6364136223846793005ull + 1442695040888963407ull;
    return std::uint32_t(Seed >> 33);
  };
  int Decoded = 0;
  for (int Round = 0; Round < 3000; ++Round) {
    std::vector<std::uint8_t> B = Good;
    const int Flips = 1 + int(Next() % 4);
    for (int f = 0; f < Flips; ++f)
      B[8 + Next() % (B.size() - 8)] = std::uint8_t(Next());
    // Every third round also truncates to between 8 and size minus 1 bytes.
    if (Round % 3 == 0) B.resize(8 + Next() % (B.size() - 8));
    FixCrcs(B);
    TPngPixels P;
    if (DecodePng(B.data(), B.size(), P)) {
      ++Decoded;
      ASSERT_EQ(P.Pixels.size(), std::size_t(P.Width) * std::size_t(P.Height));
    } else {
      ASSERT_TRUE(P.Pixels.empty());
    }
  }
  // Some damage (in the pixel data) still decodes, so both paths ran.
  EXPECT_GT(Decoded, 0);
  EXPECT_LT(Decoded, 3000);
}

// Decoded into the caller's memory, each row is handed over once, top to
// bottom, already final; an interlaced picture only after its last pass.
TEST(PngDecode, IntoCallersMemoryRowByRow) {
  TTempFolder Dir;
  const int W = 13, H = 11;
  std::vector<std::uint8_t> Rgba;
  // Pixel i gets R=i, G=3i, B=255-i, A=7i, cut to bytes, so every pixel differs and a misplaced
  // row would show.
  for (int i = 0; i < W * H; ++i)
    Rgba.insert(Rgba.end(), {std::uint8_t(i), std::uint8_t(i * 3),
                             std::uint8_t(255 - i), std::uint8_t(i * 7)});
  ASSERT_TRUE(WritePng(Dir.Path() + "plain.png", W, H, PNG_FORMAT_RGBA,
                       Rgba.data()));
  // The same pixels stored Adam7-interlaced, so a row may be handed over only once the last pass
  // has filled it.
  ASSERT_TRUE(testing::WriteInterlacedPng(Dir.Path() + "adam7.png", W, H,
                                          Rgba.data()));
  for (const char* File : {"plain.png", "adam7.png"}) {
    SCOPED_TRACE(File);
    const auto Bytes = ReadBytes(Dir.Path() + File);
    TPngHeader Header;
    ASSERT_TRUE(ReadPngHeader(Bytes.data(), Bytes.size(), Header));
    EXPECT_EQ(Header.Width, W);
    EXPECT_EQ(Header.Height, H);
    EXPECT_TRUE(Header.HasAlpha);
    std::vector<std::uint32_t> Dest(W * H);
    std::vector<std::int32_t> Order;
    std::vector<std::uint32_t> SeenInRows;
    ASSERT_TRUE(DecodePngInto(
        Bytes.data(), Bytes.size(), Header, Dest.data(),
        [&](std::uint32_t* ARow, std::int32_t AY) {
          // The callback receives a pointer into Dest at row AY, not a copy.
          EXPECT_EQ(ARow, Dest.data() + std::size_t(AY) * W);
          Order.push_back(AY);
          SeenInRows.insert(SeenInRows.end(), ARow, ARow + W);
        }));
    std::vector<std::int32_t> TopDown(H);
    for (int y = 0; y < H; ++y) TopDown[std::size_t(y)] = y;
    EXPECT_EQ(Order, TopDown);
    // The rows seen in the callback equal the final image, so none was handed over unfinished.
    EXPECT_EQ(SeenInRows, Dest);
    // Pixel 0 has R=0, G=0, B=255, A=0, which packs to 0x000000FF.
    EXPECT_EQ(Dest[0], 0x000000FFu);
    // The last pixel, i=142, packs its byte-wrapped components the same way, checking the far end
    // of the buffer.
    EXPECT_EQ(Dest[W * H - 1], std::uint32_t((142 * 7) & 255) << 24 |
                                   142u << 16 | ((142 * 3) & 255) << 8 |
                                   (255 - 142));
  }
}

TEST(PngDecode, IntoCallersMemoryRefusesAnotherHeader) {
  TTempFolder Dir;
  const auto Px = testing::RgbaPixels(8, 6, 1, 2, 3, [](int, int) { return 9; });
  ASSERT_TRUE(WritePng(Dir.Path() + "a.png", 8, 6, PNG_FORMAT_RGBA, Px.data()));
  const auto Bytes = ReadBytes(Dir.Path() + "a.png");
  TPngHeader Header;
  ASSERT_TRUE(ReadPngHeader(Bytes.data(), Bytes.size(), Header));
  std::vector<std::uint32_t> Dest(64 * 64);
  // Each differs from the true 8x6 with alpha in one way: swapped sides, one column more, or no
  // alpha.
  const TPngHeader Others[] = {{6, 8, true}, {9, 6, true}, {8, 6, false}};
  for (const TPngHeader& Other : Others)
    EXPECT_FALSE(DecodePngInto(Bytes.data(), Bytes.size(), Other, Dest.data()));
  EXPECT_TRUE(DecodePngInto(Bytes.data(), Bytes.size(), Header, Dest.data()));
  // A null destination is refused even with the right header.
  EXPECT_FALSE(DecodePngInto(Bytes.data(), Bytes.size(), Header, nullptr));
  const std::vector<std::uint8_t> Text = {'n', 'o', 'p', 'e'};
  EXPECT_FALSE(ReadPngHeader(Text.data(), Text.size(), Header));
  // A failed read resets Header, whose Width was 8 from the earlier read.
  EXPECT_EQ(Header.Width, 0);
}

TEST(PixelArena, HandsOutDisjointRoomUntilFull) {
  // Sizes count in pixels: 600 and 400 fill 1000 back to back, and any further request is refused.
  TPixelArena Arena(1000);
  std::uint32_t* A = Arena.Take(600);
  std::uint32_t* B = Arena.Take(400);
  ASSERT_NE(A, nullptr);
  ASSERT_NE(B, nullptr);
  EXPECT_EQ(B, A + 600);
  EXPECT_EQ(Arena.Take(1), nullptr);
  std::fill(A, A + 600, 0xAAAAAAAAu);  // writable, and apart from B
  std::fill(B, B + 400, 0x55555555u);
  EXPECT_EQ(A[599], 0xAAAAAAAAu);
  TPixelArena Small(10);
  // A request bigger than the whole arena fails without using room, so the exact fit that follows
  // still succeeds.
  EXPECT_EQ(Small.Take(11), nullptr);
  EXPECT_NE(Small.Take(10), nullptr);
}

TEST(PixelArena, ThreadsGetDistinctRoom) {
  constexpr int PerThread = 2000;
  // Room for exactly 2000 takes of 3 pixels per thread, so two racing threads must together use it
  // all.
  TPixelArena Arena(2 * PerThread * 3);
  std::vector<std::uint32_t*> Got[2];
  auto Take = [&Arena](std::vector<std::uint32_t*>& AOut) {
    for (int i = 0; i < PerThread; ++i) AOut.push_back(Arena.Take(3));
  };
  std::thread Other(Take, std::ref(Got[1]));
  Take(Got[0]);
  Other.join();
  std::set<std::uint32_t*> All(Got[0].begin(), Got[0].end());
  All.insert(Got[1].begin(), Got[1].end());
  EXPECT_EQ(All.count(nullptr), 0u);
  // 2 times PerThread distinct pointers mean no two takes got the same room.
  EXPECT_EQ(All.size(), std::size_t(2 * PerThread));
  EXPECT_EQ(Arena.Take(1), nullptr);
}

TEST(PngDecode, ReadWholeFile) {
  TTempFolder Dir;
  std::vector<std::uint8_t> Big(200000);
  for (std::size_t i = 0; i < Big.size(); ++i) Big[i] = std::uint8_t(i * 7);
  testing::WriteBytes(Dir.Path() + "big", Big);
  std::vector<std::uint8_t> Got;
  // Follows symbolic links and caps the size at PngMaxFileBytes unless a test passes another cap.
  auto read = [&](const std::string& AName, std::size_t AMaxBytes = PngMaxFileBytes) {
    return ReadWholeFile(Dir.Path() + AName, Got, TLinks::lkFollow, AMaxBytes);
  };
  EXPECT_TRUE(read("big"));
  EXPECT_EQ(Got, Big);
  EXPECT_FALSE(read("absent"));
  EXPECT_FALSE(read(""));  // a folder
  // A cap equal to the file size admits it; one byte less refuses it.
  EXPECT_TRUE(read("big", Big.size()));
  EXPECT_FALSE(read("big", Big.size() - 1));
}

}  // namespace
}  // namespace kometora
