// The player's command sequences, checked against a recording media control.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

#include "sound_test_util.h"
#include "sound/USound.h"
#include "sound/USoundLoader.h"

namespace kometora {
namespace {

using test::TTempFolder;
using TCommands = std::vector<std::string>;

// Records every command the player sends, in order, so the tests can compare whole command
// sequences exactly; only open commands can be made to fail.
class TRecorder : public IMediaControl {
 public:
  // The command is recorded before anything else, so even a failing open shows up in the sequence
  // that Take returns.
  bool Send(const std::string& ACommand) override {
    Sent.push_back(ACommand);
    // rfind with start position 0 can only match at the very beginning, so this is a prefix test;
    // every command other than an open succeeds.
    if (ACommand.rfind("open ", 0) != 0) return true;
    OpenedBy = std::this_thread::get_id();
    // With no FailOpen set, every open succeeds; otherwise the open fails exactly when FailOpen
    // returns true for its full text.
    return !FailOpen || !FailOpen(ACommand);
  }
  // Leaves Sent empty, so each check sees only the commands sent since the previous Take.
  TCommands Take() { return std::exchange(Sent, {}); }

  TCommands Sent;
  std::function<bool(const std::string&)> FailOpen;  // true: the open fails
  // The thread of the latest open; the loader tests reset it to the test thread first, so a
  // different value proves the opens ran elsewhere.
  std::thread::id OpenedBy;
};

// The size check comes first so the subtraction below cannot wrap around when AText is shorter
// than AEnd.
bool EndsWith(const std::string& AText, const std::string& AEnd) {
  return AText.size() >= AEnd.size() &&
         AText.compare(AText.size() - AEnd.size(), AEnd.size(), AEnd) == 0;
}

class SoundPlayerTest : public ::testing::Test {
 protected:
  // The exact open command expected from the player: the file's full path in quotes, joined
  // directly to Dir.Path(), then the type and alias part.
  std::string Open(const std::string& AFile, const std::string& ATail) {
    return "open \"" + Dir.Path() + AFile + "\" " + ATail;
  }
  // Every effect sound and the engine as WAV files.
  void TouchAll() {
    // One empty WAV per effect sound plus the engine; with all of them present the player reports
    // 12 sounds ready.
    for (const TSoundDef& Sound : SoundDefs) Dir.Touch(std::string(Sound.File) + ".wav");
    Dir.Touch("Motor.wav");
  }

  TTempFolder Dir;
  // A fixture member, so it outlives every player made inside a test; the close commands sent from
  // a player's destructor can still be taken afterwards.
  TRecorder Media;
};

TEST_F(SoundPlayerTest, MissingOrEmptyFolderIsSilentAndSendsNothing) {
  // First a folder that does not exist, then one that exists but is empty; both must give the same
  // silent player.
  for (const std::string& Folder : {Dir.Path() + "nowhere", Dir.Path()}) {
    {
      // The inner scope destroys the player before the Take below, so its destructor must not send
      // anything either.
      TSoundPlayer Player(Folder, Media);
      EXPECT_EQ(Player.ReadyCount(), 0);
      EXPECT_FALSE(Player.EngineReady());
      Player.Play(TGameSound::gsExplosion);
      Player.StartEngine();
      Player.PauseEngine();
      Player.ResumeEngine();
      Player.StopEngine();
      Player.SetEngineEnabled(false);
      Player.SetEngineEnabled(true);
      Player.SetEnabled(false);
      Player.StopAll();
    }
    EXPECT_EQ(Media.Take(), TCommands{}) << Folder;
  }
}

// Made aside, the player opens the same devices, on another thread, and
// closes them with the loader whether it was ever asked for or not.
TEST_F(SoundPlayerTest, LoaderMakesThePlayerAsideWithTheSameCommands) {
  TouchAll();
  { TSoundPlayer Direct(Dir.Path(), Media); }
  const TCommands Expected = Media.Take();
  // With Asked false, Player() is never called, yet the loader must still have opened the devices
  // and close them when it is destroyed.
  for (const bool Asked : {true, false}) {
    // Resetting the thread id first means the later inequality can only hold if the opens ran on
    // another thread.
    Media.OpenedBy = std::this_thread::get_id();
    {
      TSoundPlayerLoader Loader(Dir.Path(), &Media);
      if (Asked) {
        EXPECT_EQ(Loader.Player().ReadyCount(), 12);
      }
    }
    EXPECT_NE(Media.OpenedBy, std::this_thread::get_id()) << Asked;
    // The full sequence, opens and closes, must match the direct player's, so making it aside
    // changes nothing but the thread.
    EXPECT_EQ(Media.Take(), Expected) << Asked;
  }
}

// Leaves this process a megabyte of address space to spare: enough to make
// a player, not enough for a thread's stack. False where it cannot.
bool LeaveNoRoomForAThread() {
  std::ifstream Status("/proc/self/status");
  std::string Word;
  long SizeKb = -1;
  // Scans word by word until the "VmSize:" label and reads the number after it, in kB; SizeKb
  // stays -1 if the label never appears.
  while (SizeKb < 0 && Status >> Word)
    if (Word == "VmSize:") Status >> SizeKb;
  // Current size plus 1024 kB, in bytes: a VmSize of 200000 kB gives a limit of 201024 * 1024
  // bytes.
  const rlim_t Limit = static_cast<rlim_t>(SizeKb + 1024) * 1024;
  const rlimit Space{Limit, Limit};
  // Soft and hard limits are equal, so the limit cannot be raised again; if VmSize was never read,
  // the && stops before setrlimit is called.
  return SizeKb >= 0 && setrlimit(RLIMIT_AS, &Space) == 0;
}

// Where no thread can be started, the loader makes the player in line
// rather than ending the program.
TEST_F(SoundPlayerTest, LoaderWithoutAThreadMakesThePlayerInLine) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the sanitizer's shadow memory needs the address space";
#endif
  TouchAll();
  // The statement runs in a child process, so the address-space limit set there never reaches the
  // rest of the test run.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Exit code 2 means the limit could not be set and 1 a wrong result; _Exit leaves without
  // running destructors or exit handlers.
  EXPECT_EXIT(
      {
        if (!LeaveNoRoomForAThread()) std::_Exit(2);
        TSoundPlayerLoader Loader(Dir.Path(), &Media);
        const bool InLine = Media.OpenedBy == std::this_thread::get_id();
        std::_Exit(InLine && Loader.Player().ReadyCount() == 12 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(SoundPlayerTest, KeepsFolderWithTrailingDelimiter) {
  // The folder comes from a path object's string, yet Folder() must equal Dir.Path(), the form the
  // Open helper joins file names to.
  TSoundPlayer Player(Dir.Dir().string(), Media);
  EXPECT_EQ(Player.Folder(), Dir.Path());
  EXPECT_TRUE(Player.Enabled());
  EXPECT_TRUE(Player.EngineEnabled());
}

TEST_F(SoundPlayerTest, OnlyMp3OpensAllVoicesAsMpegWithVolume) {
  // Explosion has three voices; each is opened as mpegvideo and followed by a volume command,
  // since only an MP3 exists.
  Dir.Touch("Explosion.mp3");
  TSoundPlayer Player(Dir.Path(), Media);
  const TCommands Expected = {
      Open("Explosion.mp3", "type mpegvideo alias an_expl"),
      "setaudio an_expl volume to 900",
      Open("Explosion.mp3", "type mpegvideo alias an_expl1"),
      "setaudio an_expl1 volume to 900",
      Open("Explosion.mp3", "type mpegvideo alias an_expl2"),
      "setaudio an_expl2 volume to 900"};
  EXPECT_EQ(Media.Take(), Expected);
  // ReadyCount counts sounds, not devices: three open voices of one sound give 1.
  EXPECT_EQ(Player.ReadyCount(), 1);
}

TEST_F(SoundPlayerTest, WavWinsOverMp3AndStereoOpensItAsMpeg) {
  // An effect prefers the WAV, which opens as waveaudio with no volume command in mono.
  Dir.Touch("Kristall.wav");
  Dir.Touch("Kristall.mp3");
  TSoundPlayer Player(Dir.Path(), Media);
  EXPECT_EQ(Media.Take(),
            TCommands{Open("Kristall.wav", "type waveaudio alias an_crystal")});

  // Stereo with the left side reopens the WAV as mpegvideo and splits the volume: the left side
  // gets 900 and the right a quarter of it, 225.
  Player.SetStereo(true, true);
  const TCommands Reopened = {
      "close an_crystal",
      Open("Kristall.wav", "type mpegvideo alias an_crystal"),
      "setaudio an_crystal left volume to 900",
      "setaudio an_crystal right volume to 225"};
  EXPECT_EQ(Media.Take(), Reopened);
}

// The engine prefers the MP3 over the WAV, the reverse of the effects' order.
TEST_F(SoundPlayerTest, EngineMp3WinsOverWavWithLeftFirstVolumes) {
  Dir.Touch("Motor.wav");
  Dir.Touch("Motor.mp3");
  TSoundPlayer Player(Dir.Path(), Media);
  EXPECT_EQ(Media.Take(),
            (TCommands{Open("Motor.mp3", "type mpegvideo alias an_engine"),
                       "setaudio an_engine volume to 700"}));
  EXPECT_EQ(Player.ReadyCount(), 1);
  EXPECT_TRUE(Player.EngineReady());

  // Unlike effect voices, the engine is stopped before it is closed; its far side gets a quarter
  // of 700, which is 175.
  Player.SetStereo(true, true);
  EXPECT_EQ(Media.Take(),
            (TCommands{"stop an_engine", "close an_engine",
                       Open("Motor.mp3", "type mpegvideo alias an_engine"),
                       "setaudio an_engine left volume to 700",
                       "setaudio an_engine right volume to 175"}));
  // Switching the side keeps the stop, close and open and then swaps the two volumes, so only the
  // last two commands differ.
  Player.SetStereo(true, false);
  const TCommands Right = Media.Take();
  ASSERT_EQ(Right.size(), 5u);
  EXPECT_EQ(Right[3], "setaudio an_engine left volume to 175");
  EXPECT_EQ(Right[4], "setaudio an_engine right volume to 700");
}

TEST_F(SoundPlayerTest, AllSoundsAndEngineMakeTwelveReadyOnTwentyFourDevices) {
  TouchAll();
  TSoundPlayer Player(Dir.Path(), Media);
  EXPECT_EQ(Player.ReadyCount(), 12);
  int Opens = 0;
  // Only open commands are counted; 24 devices for 12 sounds, because several effects open more
  // than one voice.
  for (const std::string& Command : Media.Take())
    Opens += Command.rfind("open ", 0) == 0 ? 1 : 0;
  EXPECT_EQ(Opens, 24);
}

// Each play uses the next voice of the sound in turn, wrapping around; Kristall has one voice and
// Schuss two, as the expected sequence shows.
TEST_F(SoundPlayerTest, VoicesRotateAndTheFourthPlayRestartsTheFirst) {
  TouchAll();
  TSoundPlayer Player(Dir.Path(), Media);
  // Discards the open commands so only the play commands are compared.
  Media.Take();
  for (int I = 0; I < 4; ++I) Player.Play(TGameSound::gsExplosion);
  for (int I = 0; I < 2; ++I) Player.Play(TGameSound::gsCrystal);
  for (int I = 0; I < 3; ++I) Player.Play(TGameSound::gsShot);  // two voices
  const TCommands Expected = {
      "play an_expl from 0",    "play an_expl1 from 0", "play an_expl2 from 0",
      "play an_expl from 0",    "play an_crystal from 0",
      "play an_crystal from 0", "play an_shot from 0",  "play an_shot1 from 0",
      "play an_shot from 0"};
  EXPECT_EQ(Media.Take(), Expected);
}

// One play has already used an_expl; after the reopen the next play must go to an_expl again, not
// to an_expl1.
TEST_F(SoundPlayerTest, RotationStartsAgainAtTheFirstVoiceAfterReopening) {
  Dir.Touch("Explosion.wav");
  TSoundPlayer Player(Dir.Path(), Media);
  Player.Play(TGameSound::gsExplosion);
  Player.SetStereo(true, false);
  Media.Take();
  Player.Play(TGameSound::gsExplosion);
  EXPECT_EQ(Media.Take(), TCommands{"play an_expl from 0"});
}

TEST_F(SoundPlayerTest, FailedSecondVoiceKeepsTheFirstAndSkipsTheThird) {
  Dir.Touch("Explosion.wav");
  // Both the typed and the untyped open of the second voice end in "alias an_expl1", so both are
  // refused.
  Media.FailOpen = [](const std::string& C) { return EndsWith(C, "alias an_expl1"); };
  TSoundPlayer Player(Dir.Path(), Media);
  const TCommands Expected = {
      Open("Explosion.wav", "type waveaudio alias an_expl"),
      Open("Explosion.wav", "type waveaudio alias an_expl1"),
      Open("Explosion.wav", "alias an_expl1")};
  // After the second voice fails both ways, no open is sent for the third voice at all.
  EXPECT_EQ(Media.Take(), Expected);
  EXPECT_EQ(Player.ReadyCount(), 1);
  // Only the first voice is open, so every play uses it.
  for (int I = 0; I < 2; ++I) Player.Play(TGameSound::gsExplosion);
  EXPECT_EQ(Media.Take(),
            (TCommands{"play an_expl from 0", "play an_expl from 0"}));
}

TEST_F(SoundPlayerTest, UntypedOpenStandsInWhenTheTypedOneFails) {
  Dir.Touch("Schuss.mp3");
  // Every open that names a type is refused, so each voice is opened again without a type, which
  // succeeds.
  Media.FailOpen = [](const std::string& C) { return C.find(" type ") != std::string::npos; };
  TSoundPlayer Player(Dir.Path(), Media);
  const TCommands Expected = {
      Open("Schuss.mp3", "type mpegvideo alias an_shot"),
      Open("Schuss.mp3", "alias an_shot"),
      "setaudio an_shot volume to 900",
      Open("Schuss.mp3", "type mpegvideo alias an_shot1"),
      Open("Schuss.mp3", "alias an_shot1"),
      "setaudio an_shot1 volume to 900"};
  // The volume command follows only the successful untyped open, never the refused typed one.
  EXPECT_EQ(Media.Take(), Expected);
  EXPECT_EQ(Player.ReadyCount(), 1);
}

TEST_F(SoundPlayerTest, UnopenableFilesLeaveSoundsAndEngineNotReady) {
  TouchAll();
  // Every open is refused, so nothing is ready at all.
  Media.FailOpen = [](const std::string&) { return true; };
  TSoundPlayer Player(Dir.Path(), Media);
  EXPECT_EQ(Player.ReadyCount(), 0);
  Media.Take();
  Player.Play(TGameSound::gsExplosion);
  Player.StartEngine();
  Player.PauseEngine();
  Player.StopEngine();
  Player.StopAll();
  // A device that never opened gets no command, not even the stop that a ready engine always
  // receives.
  EXPECT_EQ(Media.Take(), TCommands{});
}

TEST_F(SoundPlayerTest, DisabledEffectsPlayNothingAndStopOnlyEffectVoices) {
  Dir.Touch("Explosion.wav");
  Dir.Touch("Kristall.wav");
  Dir.Touch("Motor.mp3");
  TSoundPlayer Player(Dir.Path(), Media);
  Player.StartEngine();
  Media.Take();
  // Disabling stops every effect voice that is open, but not the engine, even though it was
  // started.
  Player.SetEnabled(false);
  EXPECT_EQ(Media.Take(), (TCommands{"stop an_expl", "stop an_expl1", "stop an_expl2",
                                     "stop an_crystal"}));
  // A second disable sends nothing, and a play while disabled sends nothing; the one Take below
  // covers both.
  Player.SetEnabled(false);
  Player.Play(TGameSound::gsExplosion);
  EXPECT_EQ(Media.Take(), TCommands{});
  EXPECT_FALSE(Player.Enabled());
  Player.SetEnabled(true);
  Player.Play(TGameSound::gsExplosion);
  EXPECT_EQ(Media.Take(), TCommands{"play an_expl from 0"});
}

// The engine's operations, each case from a freshly created player.
struct TEngineCase {
  const char* Name;
  // Any character other than S, T, P or R sets the engine enabled flag, true only for '1'.
  const char* Ops;  // S start, T stop, P pause, R resume, 0/1 engine enabled
  TCommands Expected;
};

TEST_F(SoundPlayerTest, EngineOperationsFollowTheirConditions) {
  const std::string Play = "play an_engine from 0 repeat";
  // In the expected results, stop is sent even when idle or disabled, pause only while playing and
  // enabled, and enabling restarts only an engine that was started and not stopped.
  const TEngineCase Cases[] = {
      {"start twice plays once", "SS", {Play}},
      {"pause before start", "P", {}},
      {"resume without pause", "SR", {Play}},
      {"pause once, resume", "SPPR", {Play, "pause an_engine", "resume an_engine"}},
      {"stop even when not playing", "T", {"stop an_engine"}},
      {"stop ends the pause", "SPTR", {Play, "pause an_engine", "stop an_engine"}},
      {"disable silences, enable restarts", "S01", {Play, "stop an_engine", Play}},
      {"start while disabled waits", "0S1", {"stop an_engine", Play}},
      {"disabled engine does not pause", "S0P1", {Play, "stop an_engine", Play}},
      {"stopped while disabled stays off", "S0T1", {Play, "stop an_engine", "stop an_engine"}},
      {"enable when already enabled", "S1", {Play}},
  };
  Dir.Touch("Motor.wav");
  for (const TEngineCase& Case : Cases) {
    // The previous case's player is already destroyed here, so the Take below drops its close
    // commands together with the new player's opens.
    TSoundPlayer Player(Dir.Path(), Media);
    Media.Take();
    for (const char* Op = Case.Ops; *Op != '\0'; ++Op) {
      switch (*Op) {
        case 'S': Player.StartEngine(); break;
        case 'T': Player.StopEngine(); break;
        case 'P': Player.PauseEngine(); break;
        case 'R': Player.ResumeEngine(); break;
        default: Player.SetEngineEnabled(*Op == '1');
      }
    }
    EXPECT_EQ(Media.Take(), Case.Expected) << Case.Name;
  }
}

TEST_F(SoundPlayerTest, SetStereoReopensOnlyWhenSomethingChanges) {
  Dir.Touch("Kristall.mp3");
  Dir.Touch("Motor.mp3");
  TSoundPlayer Player(Dir.Path(), Media);
  Media.Take();
  // Stereo stays off, so the side is ignored and nothing is reopened.
  Player.SetStereo(false, true);  // off stays off: the side does not matter
  EXPECT_EQ(Media.Take(), TCommands{});

  Player.StartEngine();
  // The playing engine is stopped, all devices are closed before any is reopened, and the engine
  // is started again because it was playing.
  Player.SetStereo(true, true);
  const TCommands Expected = {
      "play an_engine from 0 repeat",
      "stop an_engine",
      "close an_crystal",
      "close an_engine",
      Open("Kristall.mp3", "type mpegvideo alias an_crystal"),
      "setaudio an_crystal left volume to 900",
      "setaudio an_crystal right volume to 225",
      Open("Motor.mp3", "type mpegvideo alias an_engine"),
      "setaudio an_engine left volume to 700",
      "setaudio an_engine right volume to 175",
      "play an_engine from 0 repeat"};
  EXPECT_EQ(Media.Take(), Expected);
  // Asking for the same stereo setting again sends nothing.
  Player.SetStereo(true, true);
  EXPECT_EQ(Media.Take(), TCommands{});

  Player.StopEngine();
  // Back to mono, the engine gets a single volume again and is not restarted, because it was
  // stopped before.
  Player.SetStereo(false, false);
  const TCommands Off = Media.Take();
  EXPECT_EQ(Off.back(), "setaudio an_engine volume to 700");
  EXPECT_EQ(std::count(Off.begin(), Off.end(), "play an_engine from 0 repeat"), 0);
}

TEST_F(SoundPlayerTest, DestroyClosesEveryOpenDeviceInOrder) {
  Dir.Touch("Explosion.wav");
  Dir.Touch("Energieblitz.wav");
  Dir.Touch("Motor.wav");
  { TSoundPlayer Player(Dir.Path(), Media); Media.Take(); }
  // Closes follow the order of the opens: the explosion voices, then the zap voices, with the
  // engine last; sounds without files get no close.
  const TCommands Expected = {"close an_expl", "close an_expl1", "close an_expl2",
                              "close an_zap",  "close an_zap1",  "close an_engine"};
  EXPECT_EQ(Media.Take(), Expected);
}

TEST(FindSoundFolder, TakesTheFirstExistingCandidate) {
  struct TCase {
    std::vector<std::string> Dirs;  // relative to <root>/a/b/, the executable's folder
    std::string Expected;
  };
  // The cases show the search order: Assets, then ../Assets, then ../../Assets (lowercase "sound"
  // before "Sounds" in each), then ../share/kometora; when nothing exists, the result is
  // Assets/sound/.
  const TCase Cases[] = {
      {{}, "Assets/sound/"},
      {{"../../Assets/Sounds"}, "../../Assets/Sounds/"},
      {{"../../Assets/sound", "../../Assets/Sounds"}, "../../Assets/sound/"},
      {{"../Assets/Sounds", "../../Assets/sound"}, "../Assets/Sounds/"},
      {{"Assets/Sounds", "../Assets/sound"}, "Assets/Sounds/"},
      {{"Assets/sound", "Assets/Sounds"}, "Assets/sound/"},
      // the installed layout: /usr/bin/ beside /usr/share/kometora/
      {{"../share/kometora/Assets/sound"}, "../share/kometora/Assets/sound/"},
      {{"../share/kometora/Assets/sound", "../../Assets/Sounds"},
       "../../Assets/Sounds/"},
  };
  for (const TCase& Case : Cases) {
    // A fresh root for each case, so folders made for earlier cases cannot be found.
    test::TTempFolder Root;
    const std::string Exe = Root.Path() + "a/b";
    std::filesystem::create_directories(Exe);
    for (const std::string& D : Case.Dirs)
      std::filesystem::create_directories(Exe + "/" + D);
    EXPECT_EQ(FindSoundFolder(Exe), Exe + "/" + Case.Expected);
    // With or without a trailing delimiter, the result must be the same, with no doubled
    // delimiter.
    EXPECT_EQ(FindSoundFolder(Exe + "/"), Exe + "/" + Case.Expected);
  }
}

}  // namespace
}  // namespace kometora
