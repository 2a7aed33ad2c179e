#include "platform/UShareLock.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <random>
#include <thread>

#include "platform/ULocalTime.h"
#include "platform/UProcessInfo.h"
#include "platform/USharedFolder.h"

namespace kometora {

namespace {

using TClock = std::chrono::steady_clock;
constexpr auto PollInterval = std::chrono::milliseconds(15);  // between tries

std::string NewNonce() {
  std::random_device source;
  return std::to_string(source()) + std::to_string(source());
}

std::string HolderLine(const std::string& ANonce, unsigned AStand) {
  return "PC=" + MachineName() + ";Programm=Kometora;System=" + SystemName() +
         ";Prozess=" + std::to_string(ProcessId()) +
         ";Zeit=" + FormatLocalTime(std::chrono::system_clock::now(), "%Y-%m-%d %H:%M:%S") +
         ";Stand=" + std::to_string(AStand) + ";Kennung=" + ANonce + "\r\n";
}

std::string FieldOf(const std::string& ALine, const std::string& AKey) {
  const std::size_t at = ALine.find(AKey + "=");
  if (at == std::string::npos || (at > 0 && ALine[at - 1] != ';')) return {};
  const std::size_t start = at + AKey.size() + 1;
  return ALine.substr(start, ALine.find_first_of(";\r\n", start) - start);
}

// A folder where this account may not make files at all: then it writes
// nothing new there either, and the machine's lock alone guards its appends
// to files that exist, as before there was a lock file. A refusal in a
// writable folder is a lock file on its way out (Windows refuses a new
// file of the name while the old one waits to be deleted): tried again.
bool NoRightToCreate(const std::string& AFolder, int AErrno) {
  return (AErrno == EACCES || AErrno == EPERM || AErrno == EROFS) && !FolderWritable(AFolder);
}

}  // namespace

THolder HolderOf(const std::string& ALine) {
  THolder holder{FieldOf(ALine, "PC"), FieldOf(ALine, "System"), 0};
  try {
    holder.Pid = std::stoll(FieldOf(ALine, "Prozess"));
  } catch (...) {
    holder.Pid = 0;
  }
  return holder;
}

// The lock file while this process holds it: rewritten by a thread of its
// own so that a long hold never looks stale, removed on release; both only
// while it still holds this process's line, so that a lock another PC took
// over is never touched.
class THeldLockFile {
 public:
  THeldLockFile(std::string APath, std::string ANonce, std::string ALine, int ARefreshMs)
      : FPath(std::move(APath)), FNonce(std::move(ANonce)), FLine(std::move(ALine)),
        FRefreshMs(ARefreshMs), FRefresher([this] { RefreshUntilReleased(); }) {}
  ~THeldLockFile();

 private:
  void RefreshUntilReleased();
  void Refresh();
  bool StillOurs() const { return ReadWholeFile(FPath).value_or("") == FLine; }

  const std::string FPath;
  const std::string FNonce;
  std::string FLine;  // as on disk; guarded by FMutex
  const int FRefreshMs;
  unsigned FStand = 0;
  std::mutex FMutex;
  std::condition_variable FWake;
  bool FReleased = false;
  std::thread FRefresher;  // last: starts when the rest is ready
};

void THeldLockFile::RefreshUntilReleased() {
  std::unique_lock<std::mutex> guard(FMutex);
  while (!FWake.wait_for(guard, std::chrono::milliseconds(FRefreshMs),
                         [this] { return FReleased; }))
    Refresh();
}

// Cut and written again in place: the file stays the one this process made,
// so a waiter that moved it aside compares the line it saw with what it moved.
void THeldLockFile::Refresh() {
  if (!StillOurs()) return;
  TAppendFile file(FPath, TCreate::crExisting);
  const std::string line = HolderLine(FNonce, ++FStand);
  if (file.IsOpen() && file.Truncate(0) && file.Append(line)) FLine = line;
  file.Close();
}

THeldLockFile::~THeldLockFile() {
  {
    const std::lock_guard<std::mutex> guard(FMutex);
    FReleased = true;
  }
  FWake.notify_all();
  FRefresher.join();
  if (StillOurs()) RemoveFile(FPath);
}

namespace {

enum class TTry { tyTaken, tyHeld, tyNoRight, tyFailed };

// One exclusive create, written and flushed at once.
TTry TryCreate(const std::string& AFolder, const std::string& APath, const std::string& ANonce,
               int ARefreshMs, std::unique_ptr<THeldLockFile>& AHeld) {
  const std::string line = HolderLine(ANonce, 0);
  if (WriteNewFile(APath, line)) {
    AHeld = std::make_unique<THeldLockFile>(APath, ANonce, line, ARefreshMs);
    return TTry::tyTaken;
  }
  const int why = errno;
  if (why == EEXIST) return TTry::tyHeld;
  if (NoRightToCreate(AFolder, why)) return TTry::tyNoRight;
  return why == EACCES || why == EPERM ? TTry::tyHeld : TTry::tyFailed;
}

// The line a waiter watches and since when it has seen it unchanged.
struct TWatch {
  std::optional<std::string> Line;
  TClock::time_point Since;
};

bool HolderEnded(const std::string& ALine) {
  const THolder holder = HolderOf(ALine);
  return holder.Machine == MachineName() && holder.System == SystemName() &&
         ProcessEnded(holder.Pid);
}

// Only the waiter whose rename succeeds moves the stale file away; the file
// it moved is the stale one only while it still holds the line watched. A
// fresh lock moved by mistake (taken over and made anew between the look and
// the rename) goes straight back.
void TakeOver(const std::string& APath, const std::string& AStale, const std::string& ANonce) {
  const std::string aside = APath + ".abgelaufen-" + ANonce;
  std::error_code error;
  std::filesystem::rename(PathOf(APath), PathOf(aside), error);
  if (error) return;
  if (ReadWholeFile(aside).value_or("") == AStale)
    RemoveFile(aside);
  else
    std::filesystem::rename(PathOf(aside), PathOf(APath), error);
}

// Watches the holder line; true when it is to be taken over.
bool IsStale(const std::string& APath, int AStaleAfterMs, TWatch& AWatch) {
  const std::optional<std::string> line = ReadWholeFile(APath);
  if (!line) return false;  // gone meanwhile, or not readable: try again
  const TClock::time_point now = TClock::now();
  if (line != AWatch.Line) {
    AWatch = {line, now};
    return HolderEnded(*line);
  }
  return now - AWatch.Since >= std::chrono::milliseconds(AStaleAfterMs) || HolderEnded(*line);
}

}  // namespace

TLockFile::TLockFile(const std::string& AFolder, const TLockTimes& ATimes) {
  const auto deadline = TClock::now() + std::chrono::milliseconds(ATimes.WaitMs);
  const std::string path = AFolder + "/" + ShareLockName;
  const std::string nonce = NewNonce();
  TWatch watch;
  for (;;) {
    const TTry result = TryCreate(AFolder, path, nonce, ATimes.RefreshMs, FHeld);
    if (result != TTry::tyHeld) {
      FLocked = result == TTry::tyTaken || result == TTry::tyNoRight;
      return;
    }
    if (IsStale(path, ATimes.StaleAfterMs, watch)) TakeOver(path, *watch.Line, nonce);
    if (TClock::now() >= deadline) return;
    std::this_thread::sleep_for(PollInterval);
  }
}

TLockFile::~TLockFile() = default;

TShareLock::TShareLock(const std::string& AFolder, int ATimeoutMs)
    : FDeadline(TClock::now() + std::chrono::milliseconds(ATimeoutMs)),
      FMachine(AFolder, ATimeoutMs) {
  if (!FMachine.Locked()) return;
  TLockTimes times;
  times.WaitMs = static_cast<int>(std::max<long long>(
      0, std::chrono::duration_cast<std::chrono::milliseconds>(FDeadline - TClock::now()).count()));
  FFile.emplace(AFolder, times);
}

TShareLock::~TShareLock() = default;

}  // namespace kometora
