// What really reaches the loudspeakers: SDL's "disk" driver writes the mixed
// output (16-bit stereo at 44.1 kHz) to a file in real time.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "sound_test_util.h"
#include "platform/UMediaControl.h"
#include "sound/USound.h"

namespace kometora {
namespace {

using namespace std::chrono_literals;
using test::TTempFolder;

constexpr int Rate = 44100;
constexpr double Amplitude = 12000.0;  // of the test tones
constexpr double ToneRms = Amplitude / 1.41421356;

struct TFrame {
  int L, R;
};

// Stretches of sound, found in blocks of 5 ms.
struct TSpan {
  size_t Begin, End;  // frames
  double Seconds() const { return double(End - Begin) / Rate; }
};

class TOutput {
 public:
  explicit TOutput(const std::string& APath) {
    std::ifstream In(APath, std::ios::binary);
    std::int16_t Pair[2];
    while (In.read(reinterpret_cast<char*>(Pair), sizeof Pair))
      FFrames.push_back({Pair[0], Pair[1]});
  }

  // Sound spans, split where at least AGap seconds are silent.
  std::vector<TSpan> Spans(double AGap = 0.02) const {
    constexpr size_t Block = Rate / 200;
    const size_t GapBlocks = static_cast<size_t>(AGap * 200);
    std::vector<TSpan> Result;
    size_t Quiet = GapBlocks;
    for (size_t B = 0; B * Block < FFrames.size(); ++B) {
      bool Loud = false;
      for (size_t I = B * Block; I < std::min(FFrames.size(), (B + 1) * Block); ++I)
        Loud = Loud || std::abs(FFrames[I].L) + std::abs(FFrames[I].R) > 200;
      if (!Loud) { ++Quiet; continue; }
      if (Quiet >= GapBlocks) Result.push_back({B * Block, B * Block});
      Result.back().End = std::min(FFrames.size(), (B + 1) * Block);
      Quiet = 0;
    }
    return Result;
  }

  // RMS of each side over the middle of a span, away from its edges.
  std::pair<double, double> Rms(const TSpan& ASpan, double AMargin = 0.05) const {
    const size_t Margin = static_cast<size_t>(AMargin * Rate);
    double L = 0, R = 0;
    size_t N = 0;
    for (size_t I = ASpan.Begin + Margin; I + Margin < ASpan.End; ++I, ++N) {
      L += double(FFrames[I].L) * FFrames[I].L;
      R += double(FFrames[I].R) * FFrames[I].R;
    }
    if (N == 0) return {0, 0};
    return {std::sqrt(L / N), std::sqrt(R / N)};
  }

  int PeakLeft(const TSpan& ASpan) const {
    int Peak = 0;
    for (size_t I = ASpan.Begin; I < ASpan.End; ++I) Peak = std::max(Peak, std::abs(FFrames[I].L));
    return Peak;
  }

 private:
  std::vector<TFrame> FFrames;
};

class SoundOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OutFile = Out.Path() + "ausgabe.raw";
    test::SetEnv("SDL_AUDIODRIVER", "disk");
    test::SetEnv("SDL_DISKAUDIOFILE", OutFile);
  }
  void Sound(const std::string& AName, const std::vector<std::int16_t>& ASamples) {
    test::WriteWav(Folder.Path() + AName, ASamples);
  }
  // Runs the scene on a fresh audio output and returns what it wrote.
  template <typename F>
  TOutput Record(F AScene) {
    {
      TSdlMediaControl Media;
      EXPECT_TRUE(Media.AudioOpen());
      TSoundPlayer Player(Folder.Path(), Media);
      AScene(Player);
    }
    return TOutput(OutFile);
  }

  TTempFolder Folder, Out;
  std::string OutFile;
};

struct TStereoCase {
  const char* Name;
  bool Engine, Stereo, Left;
  double LeftLevel, RightLevel;  // share of the tone's RMS
};

void PrintTo(const TStereoCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

class StereoLevels : public SoundOutputTest,
                     public ::testing::WithParamInterface<TStereoCase> {};

TEST_P(StereoLevels, LoudSideCarriesFourTimesTheQuietSide) {
  const TStereoCase& Case = GetParam();
  Sound("Explosion.wav", test::Tone(0.4));
  Sound("Motor.wav", test::Tone(0.4));
  const TOutput Output = Record([&](TSoundPlayer& Player) {
    Player.SetStereo(Case.Stereo, Case.Left);
    if (Case.Engine) Player.StartEngine();
    else Player.Play(TGameSound::gsExplosion);
    std::this_thread::sleep_for(350ms);
  });
  const auto Spans = Output.Spans();
  ASSERT_FALSE(Spans.empty());
  const TSpan& Span = *std::max_element(Spans.begin(), Spans.end(), [](auto& A, auto& B) {
    return A.Seconds() < B.Seconds();
  });
  ASSERT_GT(Span.Seconds(), 0.2);
  const auto [L, R] = Output.Rms(Span);
  std::cout << Case.Name << ": left " << L / ToneRms << ", right " << R / ToneRms
            << " of the tone, " << L / R << " : 1\n";
  EXPECT_NEAR(L / R, Case.LeftLevel / Case.RightLevel,
              0.05 * Case.LeftLevel / Case.RightLevel);
  EXPECT_NEAR(L, Case.LeftLevel * ToneRms, 0.03 * ToneRms);
  EXPECT_NEAR(R, Case.RightLevel * ToneRms, 0.03 * ToneRms);
}

INSTANTIATE_TEST_SUITE_P(
    Sound, StereoLevels,
    ::testing::Values(
        // A WAV effect without stereo plays on the wave device: full level.
        TStereoCase{"EffectMono", false, false, true, 1.0, 1.0},
        TStereoCase{"EffectLeft", false, true, true, 0.9, 0.225},
        TStereoCase{"EffectRight", false, true, false, 0.225, 0.9},
        TStereoCase{"EngineMono", true, false, true, 0.7, 0.7},
        TStereoCase{"EngineLeft", true, true, true, 0.7, 0.175},
        TStereoCase{"EngineRight", true, true, false, 0.175, 0.7}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

// A copy unpacked under a user's folder: on Windows a path with an umlaut
// is lost when it passes through the ANSI code page anywhere.
TEST_F(SoundOutputTest, PlaysFromAFolderWhosePathHasAnUmlaut) {
  const std::string folder = Folder.Path() + "Jürgen/Kometora/";
  std::filesystem::create_directories(test::U8Path(folder));
  test::WriteWav(folder + "Explosion.wav", test::Tone(0.4));
  {
    TSdlMediaControl Media;
    EXPECT_TRUE(Media.AudioOpen());
    TSoundPlayer Player(folder, Media);
    Player.Play(TGameSound::gsExplosion);
    std::this_thread::sleep_for(350ms);
  }
  const auto Spans = TOutput(OutFile).Spans();
  ASSERT_FALSE(Spans.empty());
  EXPECT_GT(Spans.front().Seconds(), 0.2);
}

TEST_F(SoundOutputTest, EngineLoopsPastTheEndOfItsFile) {
  Sound("Motor.wav", test::Tone(0.1));
  const TOutput Output = Record([](TSoundPlayer& Player) {
    Player.StartEngine();
    std::this_thread::sleep_for(500ms);
  });
  const auto Spans = Output.Spans();
  ASSERT_EQ(Spans.size(), 1u);
  // Several turns of a 0.1 s file; the disk driver only approximates real time.
  EXPECT_GT(Spans[0].Seconds(), 0.25);
}

TEST_F(SoundOutputTest, PauseSilencesTheEngineAndResumeBringsItBack) {
  Sound("Motor.wav", test::Tone(0.1));
  const TOutput Output = Record([](TSoundPlayer& Player) {
    Player.StartEngine();
    std::this_thread::sleep_for(300ms);
    Player.PauseEngine();
    std::this_thread::sleep_for(300ms);
    Player.ResumeEngine();
    std::this_thread::sleep_for(300ms);
  });
  const auto Spans = Output.Spans(0.1);
  ASSERT_EQ(Spans.size(), 2u);
  EXPECT_GT(Spans[0].Seconds(), 0.2);
  EXPECT_GT(Spans[1].Seconds(), 0.2);
  const double Gap = double(Spans[1].Begin - Spans[0].End) / Rate;
  // 0.3 s asked; the disk driver only approximates real time.
  EXPECT_GT(Gap, 0.12);
  EXPECT_LT(Gap, 0.6);
}

TEST_F(SoundOutputTest, Mp3EffectPlays) {
#ifdef _WIN32
  GTEST_SKIP() << "the Windows SDL2_mixer decodes WAV only, as the assets are";
#endif
  const std::string Wav = Out.Path() + "quelle.wav";
  test::WriteWav(Wav, test::Tone(0.4));
  const std::string Encode =
      "lame --quiet -b 192 \"" + Wav + "\" \"" + Folder.Path() + "Explosion.mp3\"";
  ASSERT_EQ(std::system(Encode.c_str()), 0) << "lame is needed to make the MP3";
  int Ready = 0;
  const TOutput Output = Record([&](TSoundPlayer& Player) {
    Ready = Player.ReadyCount();
    Player.Play(TGameSound::gsExplosion);
    std::this_thread::sleep_for(400ms);
  });
  EXPECT_EQ(Ready, 1);
  const auto Spans = Output.Spans();
  ASSERT_FALSE(Spans.empty());
  const auto [L, R] = Output.Rms(Spans[0]);
  EXPECT_NEAR(L, 0.9 * ToneRms, 0.1 * ToneRms);  // mpegvideo at volume 900
  EXPECT_NEAR(R, L, 0.02 * L);
}

TEST_F(SoundOutputTest, ThreeVoicesOfOneSoundOverlap) {
  // Constant levels add up exactly where the voices overlap.
  Sound("Explosion.wav", test::Level(0.4, 3000));
  const TOutput Output = Record([](TSoundPlayer& Player) {
    for (int I = 0; I < 3; ++I) {
      Player.Play(TGameSound::gsExplosion);
      std::this_thread::sleep_for(80ms);
    }
    std::this_thread::sleep_for(400ms);
  });
  const auto Spans = Output.Spans();
  ASSERT_EQ(Spans.size(), 1u);
  EXPECT_NEAR(Output.PeakLeft(Spans[0]), 9000, 30);
  EXPECT_GT(Spans[0].Seconds(), 0.45);  // the last voice ends after the first
}

TEST_F(SoundOutputTest, PlayingASingleVoiceAgainRestartsIt) {
  // Long enough that a busy machine cannot let it end before the restart.
  Sound("Kristall.wav", test::Level(0.6, 3000));
  const TOutput Output = Record([](TSoundPlayer& Player) {
    Player.Play(TGameSound::gsCrystal);
    std::this_thread::sleep_for(250ms);
    Player.Play(TGameSound::gsCrystal);
    std::this_thread::sleep_for(750ms);
  });
  const auto Spans = Output.Spans();
  ASSERT_EQ(Spans.size(), 1u);
  EXPECT_NEAR(Output.PeakLeft(Spans[0]), 3000, 30);  // no second copy on top
  EXPECT_GT(Spans[0].Seconds(), 0.7);  // the whole file again after the restart
}

}  // namespace
}  // namespace kometora
