// The lock every PC sees: processes forked here contend through the lock
// file alone (TLockFile), as PCs on one share do, with short times so that
// stale holders show within a second.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/UFileUtil.h"
#include "platform/UShareLock.h"
#include "temp_folder.h"

namespace kometora {
namespace {

constexpr TLockTimes Quick{/*WaitMs*/ 4000, /*StaleAfterMs*/ 400, /*RefreshMs*/ 100};

std::string LockPath(const std::string& AFolder) { return AFolder + ShareLockName; }

// Runs ABody in a child process; its answer is the exit code.
template <class TBody>
pid_t Fork(TBody ABody) {
  const pid_t pid = ::fork();
  if (pid == 0) std::_Exit(ABody());
  return pid;
}

int ExitCodeOf(pid_t APid) {
  int status = 0;
  ::waitpid(APid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The critical section of a holder: a mark that only one may make, and a
// counter changed by read, pause and write, so that two holders at once show
// as a refused mark or a lost count.
bool CountUnderLock(const std::string& AFolder) {
  const std::string mark = AFolder + "inside";
  const int fd = ::open(mark.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
  if (fd < 0) return false;
  ::close(fd);
  const int count = std::stoi(ReadWholeFile(AFolder + "count").value_or("0"));
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  const bool written = ReplaceFileAtomically(AFolder + "count", std::to_string(count + 1));
  ::unlink(mark.c_str());
  return written;
}

// 0: every turn taken alone; 1: two holders at once; 2: no lock.
int TakeTurns(const std::string& AFolder, int ATurns) {
  for (int turn = 0; turn < ATurns; ++turn) {
    const TLockFile lock(AFolder, Quick);
    if (!lock.Locked()) return 2;
    if (!CountUnderLock(AFolder)) return 1;
  }
  return 0;
}

void WaitForFile(const std::string& APath) {
  while (!EntryExists(APath)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

TEST(ShareLock, HolderLineNamesThisPcAndProcessAndGoesOnRelease) {
  test::TTempFolder folder;
  char host[256] = {};
  ::gethostname(host, sizeof host - 1);
  {
    const TShareLock lock(folder.Path());
    ASSERT_TRUE(lock.Locked());
    const std::string line = ReadWholeFile(LockPath(folder.Path())).value_or("");
    EXPECT_EQ(line.rfind(std::string("PC=") + host + ";Programm=Kometora;System=Linux;Prozess=" +
                             std::to_string(::getpid()) + ";Zeit=",
                         0),
              0u)
        << line;
    EXPECT_EQ(HolderOf(line).Pid, ::getpid());
    EXPECT_EQ(HolderOf(line).System, "Linux");
    EXPECT_EQ(line.substr(line.size() - 2), "\r\n");
  }
  EXPECT_FALSE(EntryExists(LockPath(folder.Path())));
}

TEST(ShareLock, WritersOfFourProcessesTakeTurns) {
  test::TTempFolder folder;
  std::vector<pid_t> writers;
  for (int i = 0; i < 4; ++i) writers.push_back(Fork([&] { return TakeTurns(folder.Path(), 25); }));
  for (const pid_t pid : writers) EXPECT_EQ(ExitCodeOf(pid), 0);
  EXPECT_EQ(ReadWholeFile(folder.Path() + "count").value_or(""), "100");
  EXPECT_FALSE(EntryExists(LockPath(folder.Path())));
}

// The holder keeps the lock three times as long as a line stays fresh: its
// refreshing keeps every waiter out until it lets go.
TEST(ShareLock, LiveHolderIsNeverBroken) {
  test::TTempFolder folder;
  const std::string held = folder.Path() + "held", done = folder.Path() + "done";
  const pid_t holder = Fork([&] {
    const TLockFile lock(folder.Path(), Quick);
    WriteNewFile(held, "");
    std::this_thread::sleep_for(std::chrono::milliseconds(3 * Quick.StaleAfterMs));
    return lock.Locked() && !EntryExists(done) ? 0 : 1;
  });
  WaitForFile(held);
  TLockTimes shortWait = Quick;
  shortWait.WaitMs = 2 * Quick.StaleAfterMs;
  {
    const TLockFile waiter(folder.Path(), shortWait);
    EXPECT_FALSE(waiter.Locked());
    if (waiter.Locked()) WriteNewFile(done, "");
  }
  EXPECT_EQ(ExitCodeOf(holder), 0);
  const TLockFile after(folder.Path(), Quick);
  EXPECT_TRUE(after.Locked());
}

// A PC that went away leaves its line; four waiters at once take the lock
// over, one after the other, never two together.
TEST(ShareLock, StaleLockOfAnotherPcIsTakenOverByOneAtATime) {
  test::TTempFolder folder;
  ASSERT_TRUE(WriteNewFile(LockPath(folder.Path()),
                           "PC=anderer-pc;Programm=Kometora;Prozess=4711;Zeit=2026-12-18 "
                           "09:00:00;Stand=7;Kennung=1\r\n"));
  std::vector<pid_t> waiters;
  for (int i = 0; i < 4; ++i) waiters.push_back(Fork([&] { return TakeTurns(folder.Path(), 1); }));
  for (const pid_t pid : waiters) EXPECT_EQ(ExitCodeOf(pid), 0);
  EXPECT_EQ(ReadWholeFile(folder.Path() + "count").value_or(""), "4");
  for (const std::string& name : EntryNames(folder.Path()))
    EXPECT_EQ(name.find("kometora.lock"), std::string::npos) << name;
}

// A process of this PC that ended while holding the lock is not waited
// for: the next holder takes it at once, long before the line is stale.
TEST(ShareLock, LockOfAnEndedProcessOfThisPcIsTakenAtOnce) {
  test::TTempFolder folder;
  const pid_t crashed = Fork([&] {
    const TLockFile lock(folder.Path(), Quick);
    std::_Exit(lock.Locked() ? 0 : 1);  // no release, as in a crash
    return 1;
  });
  ASSERT_EQ(ExitCodeOf(crashed), 0);
  const std::string line = ReadWholeFile(LockPath(folder.Path())).value_or("");
  ASSERT_NE(line.find(";Prozess=" + std::to_string(crashed) + ";"), std::string::npos);
  TLockTimes neverStale = Quick;
  neverStale.StaleAfterMs = 600000;
  // The same id of a copy under Wine on this PC is no Linux process: waited for.
  std::string underWine = line;
  underWine.replace(underWine.find("System=Linux"), 12, "System=Windows");
  ASSERT_TRUE(ReplaceFileAtomically(LockPath(folder.Path()), underWine));
  neverStale.WaitMs = 300;
  EXPECT_FALSE(TLockFile(folder.Path(), neverStale).Locked());
  ASSERT_TRUE(ReplaceFileAtomically(LockPath(folder.Path()), line));
  neverStale.WaitMs = Quick.WaitMs;
  const TLockFile next(folder.Path(), neverStale);
  EXPECT_TRUE(next.Locked());
}

TEST(ShareLock, FolderThatIsGoneGivesNoLock) {
  test::TTempFolder folder;
  EXPECT_FALSE(TLockFile(folder.Path() + "weg/", Quick).Locked());
  EXPECT_FALSE(TShareLock(folder.Path() + "weg/").Locked());
}

}  // namespace
}  // namespace kometora
