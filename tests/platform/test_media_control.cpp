// The SDL media control's command language, on SDL's silent "dummy" driver.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include "sound_test_util.h"
#include "platform/UMediaControl.h"
#include "sound/USound.h"

namespace kometora {
namespace {

using test::TTempFolder;

class MediaControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before any TSdlMediaControl is constructed, so SDL opens its silent dummy output.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // A folder with a space and a file name with a non-ASCII letter exercise quoted paths in
    // commands.
    Wav = Dir.Path() + "Ordner mit Lücke/Explosion ä.wav";
    std::filesystem::create_directories(Dir.Dir() / "Ordner mit Lücke");
    test::WriteWav(Wav, test::Tone(0.2));
    Mp3 = Dir.Path() + "Motor.mp3";
    const std::string Encode = "lame --quiet \"" + Wav + "\" \"" + Mp3 + "\"";
    // std::system returns 0 only if lame encoded the file; a failed ASSERT in SetUp stops the test
    // before it runs.
    ASSERT_EQ(std::system(Encode.c_str()), 0) << "lame is needed for the MP3 cases";
    // A file named .wav that every open in the script is expected to refuse.
    Bad = Dir.Touch("Kaputt.wav");
  }

  TTempFolder Dir;
  std::string Wav, Mp3, Bad;
};

TEST_F(MediaControlTest, InterpretsCommandsAndRejectsMalformedOnes) {
  TSdlMediaControl Media;
  ASSERT_TRUE(Media.AudioOpen());
  const auto Q = [](const std::string& APath) { return "\"" + APath + "\""; };
  // Order matters: later lines rely on earlier opens, such as alias m already in use, closing m
  // twice, and playing m after its close.
  const std::pair<std::string, bool> Script[] = {
      {"open " + Q(Wav) + " type waveaudio alias w", true},
      {"open " + Q(Mp3) + " type waveaudio alias x", false},  // not a WAV file
      {"open " + Q(Mp3) + " type mpegvideo alias m", true},
      {"open " + Q(Wav) + " type mpegvideo alias mw", true},
      {"open " + Q(Mp3) + " alias u", true},
      {"open " + Q(Wav) + " alias uw", true},
      {"open " + Q(Wav) + " alias m", false},  // alias in use
      {"open " + Q(Dir.Path() + "fehlt.wav") + " alias z", false},
      {"open " + Q(Bad) + " alias z", false},
      {"open \"" + Wav + " alias z", false},  // unterminated quote
      {"open " + Q(Wav) + " type cdaudio alias z", false},
      {"open " + Q(Wav) + " type waveaudio", false},
      {"open " + Q(Wav) + " alias", false},
      {"open \"\" alias z", false},
      {"open", false},
      {"", false},
      {"   ", false},
      {"play w from 0", true},
      {"PLAY W FROM 0", true},
      {"play m from 0 repeat", true},
      {"play m", true},
      {"play nobody from 0", false},
      {"play m from", false},
      {"play m sideways", false},
      {"pause m", true},
      {"resume m", true},
      {"stop m", true},
      {"stop", false},
      {"stop m now", false},
      {"frobnicate m", false},
      {"setaudio m volume to 900", true},
      {"setaudio m left volume to 0", true},
      {"setaudio m right volume to 1000", true},
      {"setaudio mw volume to 500", true},
      {"setaudio u volume to 500", true},
      {"setaudio w volume to 500", false},   // the wave device has no volume
      {"setaudio uw volume to 500", false},  // untyped WAV got the wave device
      {"setaudio m volume to 1001", false},
      {"setaudio m volume to -1", false},
      {"setaudio m volume 5", false},
      {"setaudio m up volume to 5", false},
      {"setaudio m left volume to", false},
      {"setaudio nobody volume to 5", false},
      {"close m", true},
      {"close m", false},
      {"play m from 0", false},
      {"close w", true},
  };
  for (const auto& [Command, Ok] : Script)
    EXPECT_EQ(Media.Send(Command), Ok) << Command;
}

TEST_F(MediaControlTest, HoldsAtMostTwentyFourDevices) {
  TSdlMediaControl Media;
  const std::string Open = "open \"" + Wav + "\" type waveaudio alias d";
  // Fills every slot with aliases d0 to d23; the 25th open fails until closing d7 frees a slot,
  // and the new device is then playable.
  for (int I = 0; I < TSdlMediaControl::MaxDevices; ++I)
    ASSERT_TRUE(Media.Send(Open + std::to_string(I))) << I;
  EXPECT_FALSE(Media.Send(Open + "24"));
  EXPECT_TRUE(Media.Send("close d7"));
  EXPECT_TRUE(Media.Send(Open + "24"));
  EXPECT_TRUE(Media.Send("play d24 from 0"));
}

TEST_F(MediaControlTest, SecondInstanceDoesNotTakeTheOpenOutput) {
  TSdlMediaControl First;
  TSdlMediaControl Second;
  EXPECT_TRUE(First.AudioOpen());
  // While First holds the audio output, Second cannot open it, and its commands fail too.
  EXPECT_FALSE(Second.AudioOpen());
  EXPECT_FALSE(Second.Send("open \"" + Wav + "\" alias w"));
  EXPECT_TRUE(First.Send("open \"" + Wav + "\" alias w"));
}

TEST_F(MediaControlTest, ProjectSoundsAllOpen) {
  TSdlMediaControl Media;
  TSoundPlayer Player(KOMETORA_SOUND_DIR, Media);
  // All 12 project sounds open, and switching to stereo keeps them all ready.
  EXPECT_EQ(Player.ReadyCount(), 12);
  Player.SetStereo(true, false);
  EXPECT_EQ(Player.ReadyCount(), 12);
}

TEST_F(MediaControlTest, LeavesTerminationSignalsToTheProgram) {
  TSdlMediaControl Media;
  ASSERT_TRUE(Media.AudioOpen());
  for (int Signal : {SIGINT, SIGTERM}) {
    struct sigaction Action {};
    // A null new action only reads the current handler; SIG_DFL shows that opening audio installed
    // no handler for SIGINT or SIGTERM.
    ASSERT_EQ(sigaction(Signal, nullptr, &Action), 0);
    EXPECT_EQ(Action.sa_handler, SIG_DFL) << Signal;
  }
}

TEST_F(MediaControlTest, WithoutSoundDeviceThePlayerRunsSilently) {
  // A driver name SDL does not have, so AudioOpen fails.
  setenv("SDL_AUDIODRIVER", "kein_geraet", 1);
  for (const TSoundDef& Sound : SoundDefs)
    std::filesystem::copy_file(Wav, Dir.Path() + Sound.File + ".wav");
  TSdlMediaControl Media;
  EXPECT_FALSE(Media.AudioOpen());
  EXPECT_FALSE(Media.Send("open \"" + Wav + "\" alias w"));
  TSoundPlayer Player(Dir.Path(), Media);
  EXPECT_EQ(Player.ReadyCount(), 0);
  // Each call is made with no output; the test only requires that they return and that nothing
  // becomes ready.
  Player.SetStereo(true, true);
  Player.Play(TGameSound::gsExplosion);
  Player.StartEngine();
  Player.PauseEngine();
  Player.ResumeEngine();
  Player.StopEngine();
  Player.StopAll();
  Player.SetEnabled(false);
  EXPECT_EQ(Player.ReadyCount(), 0);
}

// Without the library, or with one that lacks its functions, everything
// fails quietly and the audio output is left to the next media control.
TEST_F(MediaControlTest, WithoutTheMixerLibraryThePlayerRunsSilently) {
  // The first name does not exist; the second is a real library without the mixer's functions.
  for (const char* Library : {"libkein-mixer-2.0.so.0", "libz.so.1"}) {
    {
      TSdlMediaControl Media(Library);
      EXPECT_FALSE(Media.AudioOpen()) << Library;
      EXPECT_FALSE(Media.Send("open \"" + Wav + "\" alias w")) << Library;
      EXPECT_FALSE(Media.Send("play w from 0")) << Library;
      TSoundPlayer Player(KOMETORA_SOUND_DIR, Media);
      EXPECT_EQ(Player.ReadyCount(), 0) << Library;
    }
    // The inner block has destroyed the failed control, so Next shows the audio output was left
    // free.
    TSdlMediaControl Next;
    EXPECT_TRUE(Next.AudioOpen()) << Library;
  }
}

}  // namespace
}  // namespace kometora
