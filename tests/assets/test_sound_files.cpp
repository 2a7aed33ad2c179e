// The committed sound files: one per sound event and the engine loop, in a
// format every mixer opens, starting and ending softly.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "png_fixtures.h"

namespace kometora {
namespace {

struct TWav {
  std::uint16_t Format = 0, Channels = 0, Bits = 0;
  std::uint32_t Rate = 0;
  std::vector<std::int16_t> Samples;
};

std::uint32_t Le(const std::vector<std::uint8_t>& B, std::size_t At, int N) {
  std::uint32_t V = 0;
  for (int i = N - 1; i >= 0; --i) V = V << 8 | B[At + std::size_t(i)];
  return V;
}

// Walks the RIFF chunks; false when the file is not a RIFF WAVE.
bool ReadWav(const std::string& AFile, TWav& W) {
  const auto B = testing::ReadBytes(AFile);
  if (B.size() < 12 || std::memcmp(B.data(), "RIFF", 4) ||
      std::memcmp(B.data() + 8, "WAVE", 4))
    return false;
  for (std::size_t At = 12; At + 8 <= B.size();) {
    const std::uint32_t Len = Le(B, At + 4, 4);
    if (At + 8 + Len > B.size()) return false;
    if (!std::memcmp(B.data() + At, "fmt ", 4) && Len >= 16) {
      W.Format = std::uint16_t(Le(B, At + 8, 2));
      W.Channels = std::uint16_t(Le(B, At + 10, 2));
      W.Rate = Le(B, At + 12, 4);
      W.Bits = std::uint16_t(Le(B, At + 22, 2));
    } else if (!std::memcmp(B.data() + At, "data", 4)) {
      for (std::uint32_t i = 0; i + 1 < Len; i += 2)
        W.Samples.push_back(std::int16_t(Le(B, At + 8 + i, 2)));
    }
    At += 8 + Len + (Len & 1);
  }
  return W.Format == 1 && !W.Samples.empty();
}

int MaxStep(const std::vector<std::int16_t>& S) {
  int M = 0;
  for (std::size_t i = 1; i < S.size(); ++i)
    M = std::max(M, std::abs(S[i] - S[i - 1]));
  return M;
}

TEST(SoundFiles, EveryEventHasAShortSoftWav) {
  const char* Names[] = {"Explosion", "BlasePlatzt",  "Energiepille",
                         "Feind1",    "Feind2",       "Aufprall",
                         "Gegenverkehr", "Kristall",  "Notfallwaffe",
                         "Schuss",    "Energieblitz"};
  for (const char* N : Names) {
    SCOPED_TRACE(N);
    TWav W;
    ASSERT_TRUE(ReadWav(std::string(KOMETORA_ASSETS_DIR) + "sound/" + N + ".wav", W));
    EXPECT_EQ(W.Rate, 44100u);
    EXPECT_EQ(W.Bits, 16);
    const double Seconds = double(W.Samples.size()) / W.Channels / W.Rate;
    EXPECT_GT(Seconds, 0.1);
    EXPECT_LT(Seconds, 1.5);
    // Near silence at both ends: no click when a voice starts or is cut.
    EXPECT_LT(std::abs(W.Samples.front()), 300);
    EXPECT_LT(std::abs(W.Samples.back()), 300);
  }
}

TEST(SoundFiles, EngineLoopsWithoutASeam) {
  TWav W;
  ASSERT_TRUE(ReadWav(std::string(KOMETORA_ASSETS_DIR) + "sound/Motor.wav", W));
  ASSERT_EQ(W.Channels, 1);
  EXPECT_EQ(W.Rate, 44100u);
  const double Seconds = double(W.Samples.size()) / W.Rate;
  EXPECT_NEAR(Seconds, 2.0, 0.3);
  // The jump from the last sample back to the first is no larger than the
  // steps inside the loop.
  const int Seam = std::abs(W.Samples.front() - W.Samples.back());
  EXPECT_LE(Seam, MaxStep(W.Samples));
}

}  // namespace
}  // namespace kometora
