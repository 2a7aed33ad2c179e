// The shared data folder holds whatever its users put there. In place of
// "users.ini", a protocol file or a pending file: a folder, a named pipe, a
// link to a file outside, a dangling link, a file the user may not read, a
// file the user may neither read nor write (mode 000, or 0600 of another).
// Each case runs in a child with a time limit, so that a block or a crash
// shows as such, and the outside file must stay as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "data_test_util.h"
#include "odd_files.h"
#include "protocol/UHistory.h"
#include "protocol/UProtocol.h"
#include "settings/USettings.h"
#include "players/UUserManager.h"

namespace kometora {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

using test::AllOdd;
using test::ModeMatters;
using test::Name;
using test::TOdd;

constexpr int TimeLimitSec = 20;
constexpr int Blocked = 100;  // exit code of a child stopped by the time limit

// Runs AStep in a child, as "nobody" when root must act as an ordinary user
// (AOrdinary), stopped after the time limit. The step's exit code, Blocked,
// or 128 + signal for a crash.
int RunChild(bool AOrdinary, const std::function<int()>& AStep) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(TimeLimitSec);
    if (AOrdinary && test::IsRoot()) {
      const passwd* nobody = ::getpwnam("nobody");
      if (nobody == nullptr || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0)
        ::_exit(99);
    }
    ::_exit(AStep());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFSIGNALED(status)) return WTERMSIG(status) == SIGALRM ? Blocked : 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

class OddFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::chmod(FRoot.Path().c_str(), 0777);
    fs::create_directories(FData + "Protokolle");
    ::chmod(FData.c_str(), 0777);
    ::chmod((FData + "Protokolle").c_str(), 0777);
    WriteFile(FOutside, OutsideText);
  }

  // Puts the odd thing at APath.
  void Make(const std::string& APath, TOdd AOdd, const std::string& AContent) {
    test::MakeOdd(APath, AOdd, AContent, FOutside);
  }

  void ExpectOutsideUntouched(TOdd AOdd) {
    EXPECT_EQ(ReadFile(FOutside), OutsideText) << Name(AOdd);
    EXPECT_FALSE(fs::exists(FOutside + ".fehlt")) << Name(AOdd);
  }

  static TProtocolEntry Run(std::int32_t AScore) {
    TProtocolEntry entry;
    entry.Player = "Anna";
    entry.Started = std::chrono::system_clock::now();
    entry.Figures.Score = AScore;
    return entry;
  }

  static constexpr const char* OutsideText = "[Fremd]\nMinuten=20\n";
  test::TTempFolder FRoot;
  std::string FData = FRoot.Path() + "data/";
  std::string FOutside = FRoot.Path() + "outside.txt";
  std::string FProtocol = FData + "Protokolle/Anna.csv";
  std::string FPending = FData + "Protokolle/Anna_ausstehend.txt";
};

// Reads find nothing, writes are refused with the store's message, and the
// outside file is neither read nor changed.
TEST_F(OddFileTest, PlayerFile) {
  for (const TOdd odd : AllOdd) {
    SetUp();
    fs::remove_all(FData + "users.ini");
    Make(FData + "users.ini", odd, "[Anna]\nMinuten=20\n");
    const int result = RunChild(ModeMatters(odd), [&] {
      TUserManager users(FData);
      if (!users.GetUsers().empty() || users.UserExists("Fremd")) return 1;
      if (LoadPlayerOptions(users, "Fremd").Minutes != 10) return 2;
      try {
        users.SaveUser("Bert");
      } catch (const EUserStoreError& error) {
        return std::string(error.what()) == "In " + FData + "users.ini kann nicht geschrieben werden"
                   ? 0 : 3;
      }
      return 4;  // the write went through
    });
    EXPECT_EQ(result, 0) << Name(odd);
    ExpectOutsideUntouched(odd);
  }
}

// The run goes to the pending file and the history shows it from there; a
// protocol file the user may write but not read is appended to.
TEST_F(OddFileTest, ProtocolFile) {
  for (const TOdd odd : AllOdd) {
    SetUp();
    fs::remove_all(FProtocol);
    fs::remove_all(FPending);
    Make(FProtocol, odd, "");
    const bool appended = odd == TOdd::odUnreadable;
    const int result = RunChild(ModeMatters(odd), [&] {
      if (!WriteProtocolFile(Run(7), FProtocol)) return 1;
      const std::vector<TRunRec> runs = ReadRunsFile(FProtocol);
      if (runs.size() != (appended ? 0u : 1u)) return 2;  // it cannot read the protocol
      return 0;
    });
    EXPECT_EQ(result, 0) << Name(odd);
    if (appended) {
      EXPECT_NE(ReadFile(FProtocol).find(ProtocolLine(Run(7)).substr(20)), std::string::npos);
      EXPECT_FALSE(fs::exists(FPending)) << Name(odd);
    } else {
      EXPECT_EQ(ReadFile(FPending).substr(20), ProtocolLine(Run(7)).substr(20)) << Name(odd);
    }
    ExpectOutsideUntouched(odd);
  }
}

// While the protocol is held by a spreadsheet the run must go to the pending
// file: an odd thing there is replaced, never written through; a regular
// file that cannot be read is added to. A folder leaves no place, and a file
// that can be neither read nor written must not be replaced (its lines would
// be lost): then the run is stored nowhere, and says so.
TEST_F(OddFileTest, PendingFile) {
  const std::string lock = FData + "Protokolle/.~lock.Anna.csv#";
  for (const TOdd odd : AllOdd) {
    SetUp();
    fs::remove_all(FProtocol);
    fs::remove_all(FPending);
    fs::remove(lock);
    ASSERT_TRUE(WriteProtocolFile(Run(1), FProtocol));
    ::chmod(FProtocol.c_str(), 0666);
    WriteFile(lock, "");
    const std::string older = ProtocolLine(Run(2));
    Make(FPending, odd, older);
    const bool stored = odd != TOdd::odFolder && odd != TOdd::odNoAccess;
    const int result = RunChild(ModeMatters(odd), [&] {
      if (WriteProtocolFile(Run(3), FProtocol) != stored) return 1;
      const std::size_t shown = stored && !ModeMatters(odd) ? 2 : 1;
      return ReadRunsFile(FProtocol).size() == shown ? 0 : 2;
    });
    EXPECT_EQ(result, 0) << Name(odd);
    const std::string added = ProtocolLine(Run(3)).substr(20);
    if (odd == TOdd::odUnreadable) {
      EXPECT_EQ(ReadFile(FPending).substr(0, older.size()), older);
      EXPECT_EQ(ReadFile(FPending).substr(older.size() + 20), added);
    } else if (odd == TOdd::odNoAccess) {
      EXPECT_EQ(ReadFile(FPending), older);
      struct stat info {};
      EXPECT_EQ(::lstat(FPending.c_str(), &info), 0);
      EXPECT_EQ(info.st_mode & 07777, 0u);
    } else if (stored) {
      // Checked first: reading a pipe left in place would block this test.
      const bool replaced = fs::is_regular_file(fs::symlink_status(FPending));
      EXPECT_TRUE(replaced) << Name(odd);
      if (replaced) {
        EXPECT_EQ(ReadFile(FPending).substr(20), added) << Name(odd);
      }
    }
    ExpectOutsideUntouched(odd);
  }
}

}  // namespace
}  // namespace kometora
