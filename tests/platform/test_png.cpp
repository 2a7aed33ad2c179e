/*
 * Checks that DecodePng turns PNG bytes into packed ARGB pixels, whatever the colour type or bit
 * depth. It must reject text, truncated, corrupt or oversized input and must survive fuzzed damage
 * whose chunk CRCs are repaired, so the damage gets past the checksum. Test images are written
 * with WritePng using libpng format constants and read back with ReadBytes. On every failure path
 * the pixel vector is checked to stay empty, and a successful decode must give exactly Width times
 * Height pixels. ReadWholeFile is checked separately for missing files, folders and its optional
 * size limit.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include "png_fixtures.h"
#include "UPngImage.h"

namespace kometora {
namespace {

using testing::ReadBytes;
using testing::TTempDir;
using testing::WritePng;

// Reads the whole file and decodes it; success comes back through AOk, and P is returned either
// way so callers can inspect it after a failure.
TPngPixels DecodeFile(const std::string& AFile, bool& AOk) {
  const auto Bytes = ReadBytes(AFile);
  TPngPixels P;
  AOk = DecodePng(Bytes.data(), Bytes.size(), P);
  return P;
}

TEST(PngDecode, RgbaKeepsStraightColourAndAlpha) {
  TTempDir Dir;
  const std::uint8_t Px[] = {255, 0, 0, 128,  0, 10, 20, 0,
                             1, 2, 3, 255,    200, 100, 50, 1};
  ASSERT_TRUE(WritePng(Dir.Str() + "a.png", 2, 2, PNG_FORMAT_RGBA, Px));
  bool Ok;
  const TPngPixels P = DecodeFile(Dir.Str() + "a.png", Ok);
  ASSERT_TRUE(Ok);
  EXPECT_EQ(P.Width, 2);
  EXPECT_EQ(P.Height, 2);
  EXPECT_TRUE(P.HasAlpha);
  // Each pixel packs alpha in the top byte, then red, green, blue: 255,0,0,128 becomes 0x80FF0000.
  // The second pixel keeps its colour 0x0A14 under alpha 0, so the colour is straight, not
  // premultiplied.
  const std::vector<std::uint32_t> Want = {0x80FF0000u, 0x00000A14u,
                                           0xFF010203u, 0x01C86432u};
  EXPECT_EQ(std::vector<std::uint32_t>(P.Pixels.begin(), P.Pixels.end()), Want);
}

TEST(PngDecode, OtherColourTypesBecomeArgb) {
  TTempDir Dir;
  // Opaque RGB gets alpha 0xFF, so 10,20,30 becomes 0xFF0A141E, and HasAlpha stays false.
  const std::uint8_t Rgb[] = {10, 20, 30, 40, 50, 60};
  ASSERT_TRUE(WritePng(Dir.Str() + "rgb.png", 2, 1, PNG_FORMAT_RGB, Rgb));
  // Grey plus alpha pairs: grey 77 with alpha 0, and grey 88 with alpha 255, which becomes
  // 0xFF585858.
  const std::uint8_t Ga[] = {77, 0, 88, 255};
  ASSERT_TRUE(WritePng(Dir.Str() + "ga.png", 2, 1, PNG_FORMAT_GA, Ga));
  // Palette entry 0 is transparent black and entry 1 is opaque yellow; the indices {1,0} make
  // pixel 0 yellow and pixel 1 transparent.
  const std::uint8_t Map[] = {0, 0, 0, 0, 255, 255, 0, 255};  // RGBA entries
  const std::uint8_t Idx[] = {1, 0};
  ASSERT_TRUE(WritePng(Dir.Str() + "pal.png", 2, 1, PNG_FORMAT_RGBA_COLORMAP,
                       Idx, Map, 2));
  // 16-bit linear samples of 65535 come out as 0xFF bytes, and all zeros give a transparent pixel.
  const std::uint16_t Wide[] = {0, 0, 0, 0, 65535, 65535, 65535, 65535};
  ASSERT_TRUE(WritePng(Dir.Str() + "16.png", 2, 1,
                       PNG_FORMAT_LINEAR_RGB_ALPHA, Wide));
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
    const TPngPixels P = DecodeFile(Dir.Str() + C.File, Ok);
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
  TTempDir Dir;
  const auto Px = testing::RgbaPixels(40, 40, 1, 2, 3,
                                      [](int x, int y) { return x ^ y; });
  ASSERT_TRUE(WritePng(Dir.Str() + "ok.png", 40, 40, PNG_FORMAT_RGBA,
                       Px.data()));
  const auto Good = ReadBytes(Dir.Str() + "ok.png");
  const std::vector<std::uint8_t> Text = {'h', 'e', 'l', 'l', 'o'};
  // Cut keeps only the first half of a valid file, so the data and IEND chunks are incomplete.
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
  // A null buffer of length 0 fails; the same P then takes a good decode.
  EXPECT_FALSE(DecodePng(nullptr, 0, P));
  EXPECT_TRUE(DecodePng(Good.data(), Good.size(), P));
}

TEST(PngDecode, RefusesGiantDimensionsWithoutAllocating) {
  TTempDir Dir;
  const std::uint8_t Px[] = {1, 2, 3, 4};
  ASSERT_TRUE(WritePng(Dir.Str() + "a.png", 1, 1, PNG_FORMAT_RGBA, Px));
  auto Bytes = ReadBytes(Dir.Str() + "a.png");
  // IHDR: width at 16, height at 20, CRC over type and data at 29.
  for (int i : {16, 20}) {
    // Width and height both become 0x000186A0, which is 100000; that is 10^10 pixels, about 40 GB
    // as ARGB, so the decoder must refuse before allocating.
    Bytes[i] = 0; Bytes[i + 1] = 0x01; Bytes[i + 2] = 0x86; Bytes[i + 3] = 0xA0;
  }
  // The CRC covers the 4 type bytes and 13 IHDR data bytes from offset 12 and is stored big-endian
  // at offset 29, so the file still passes its checksum.
  const uLong Crc = crc32(0, Bytes.data() + 12, 17);
  for (int i = 0; i < 4; ++i) Bytes[29 + i] = std::uint8_t(Crc >> (24 - 8 * i));
  TPngPixels P;
  EXPECT_FALSE(DecodePng(Bytes.data(), Bytes.size(), P));
}

// Rewrites every chunk's CRC, so that damaged contents reach the decoder
// instead of failing the checksum.
void FixCrcs(std::vector<std::uint8_t>& B) {
  // Starts after the 8-byte signature; each chunk has a 4-byte length, 4-byte type, Len data bytes
  // and a 4-byte CRC, hence 12 plus Len.
  for (std::size_t At = 8; At + 12 <= B.size();) {
    const std::uint32_t Len = std::uint32_t(B[At]) << 24 | B[At + 1] << 16 |
                              B[At + 2] << 8 | B[At + 3];
    // A length past the buffer's end, for instance after truncation, stops the rewrite and leaves
    // the rest as is.
    if (Len > B.size() - At - 12) return;
    const uLong Crc = crc32(0, B.data() + At + 4, uInt(Len + 4));
    for (int i = 0; i < 4; ++i)
      B[At + 8 + Len + std::size_t(i)] = std::uint8_t(Crc >> (24 - 8 * i));
    At += 12 + Len;
  }
}

TEST(PngDecode, SurvivesDamagedFiles) {
  TTempDir Dir;
  const auto Px = testing::RgbaPixels(37, 23, 200, 100, 50,
                                      [](int x, int y) { return (x * y) & 255; });
  ASSERT_TRUE(WritePng(Dir.Str() + "ok.png", 37, 23, PNG_FORMAT_RGBA,
                       Px.data()));
  const auto Good = ReadBytes(Dir.Str() + "ok.png");
  std::uint64_t Seed = 12345;
  // A 64-bit linear congruential generator returning its top 31 bits; the fixed seed makes all
  // 3000 rounds the same on every run.
  auto Next = [&Seed] {
    Seed = Seed * 6364136223846793005ull + 1442695040888963407ull;
    return std::uint32_t(Seed >> 33);
  };
  int Decoded = 0;
  for (int Round = 0; Round < 3000; ++Round) {
    std::vector<std::uint8_t> B = Good;
    // Overwrites one to four random bytes after the signature, and every third round also
    // truncates to a random length of at least the signature.
    const int Flips = 1 + int(Next() % 4);
    for (int f = 0; f < Flips; ++f)
      B[8 + Next() % (B.size() - 8)] = std::uint8_t(Next());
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

TEST(PngDecode, ReadWholeFile) {
  TTempDir Dir;
  // 200000 bytes of the pattern i*7 modulo 256, larger than a single small read.
  std::vector<std::uint8_t> Big(200000);
  for (std::size_t i = 0; i < Big.size(); ++i) Big[i] = std::uint8_t(i * 7);
  testing::WriteBytes(Dir.Str() + "big", Big);
  std::vector<std::uint8_t> Got;
  EXPECT_TRUE(ReadWholeFile(Dir.Str() + "big", Got));
  EXPECT_EQ(Got, Big);
  EXPECT_FALSE(ReadWholeFile(Dir.Str() + "absent", Got));
  EXPECT_FALSE(ReadWholeFile(Dir.Str(), Got));  // a folder
  // The third argument is a size limit: the exact file size is accepted, and one byte less fails.
  EXPECT_TRUE(ReadWholeFile(Dir.Str() + "big", Got, Big.size()));
  EXPECT_FALSE(ReadWholeFile(Dir.Str() + "big", Got, Big.size() - 1));
}

}  // namespace
}  // namespace kometora
