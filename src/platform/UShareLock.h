// The lock on a folder that every PC sharing it honours, also on a file
// server whose clients keep byte-range locks to themselves (a Linux or FUSE
// client). It is a lock file, "kometora.lock", made by an exclusive create in
// the folder, which the server does atomically for all its clients, holding
// one line that tells who holds it:
//   PC=THERAPIE-3;Programm=Kometora;System=Windows;Prozess=4711;Zeit=2026-12-18 09:15:02;Stand=3;Kennung=…
// The holder rewrites the line every second while it lives ("Stand" counts
// up). A waiter that sees the same line for eight seconds, or a
// line of its own PC and system whose process has ended, takes the lock over; no
// clocks of two PCs are ever compared. Copies on one PC first take the
// machine's own folder lock (TFolderLock), so they queue there, not on the
// server.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/UFileUtil.h"

namespace kometora {

inline constexpr const char* ShareLockName = "kometora.lock";

// How long the lock file's side waits and watches (milliseconds).
struct TLockTimes {
  int WaitMs = 10000;       // the stores' limit for a holder to let go
  // Far above any stall of a live holder's refresh, and short enough that a
  // waiter within WaitMs takes over the lock of a PC that went away.
  int StaleAfterMs = 8000;
  int RefreshMs = 1000;     // how often a holder rewrites its line
};

class THeldLockFile;

// The lock file alone, as one PC takes it against the others.
class TLockFile {
 public:
  TLockFile(const std::string& AFolder, const TLockTimes& ATimes);
  ~TLockFile();
  TLockFile(const TLockFile&) = delete;
  TLockFile& operator=(const TLockFile&) = delete;
  bool Locked() const { return FLocked; }

 private:
  std::unique_ptr<THeldLockFile> FHeld;
  bool FLocked = false;
};

// The machine's folder lock, then the lock file, both within ATimeoutMs.
class TShareLock {
 public:
  explicit TShareLock(const std::string& AFolder, int ATimeoutMs = TLockTimes{}.WaitMs);
  ~TShareLock();
  TShareLock(const TShareLock&) = delete;
  TShareLock& operator=(const TShareLock&) = delete;
  bool Locked() const { return FFile && FFile->Locked(); }

 private:
  std::chrono::steady_clock::time_point FDeadline;  // set first: both wait within it
  TFolderLock FMachine;  // released last
  std::optional<TLockFile> FFile;
};

// The holder line a lock file holds; pieces as written after "PC=",
// "System=" and "Prozess=". Exposed for the tests and for a message that names the holder.
struct THolder {
  std::string Machine;
  std::string System;  // whose process ids: a Linux PC also runs Windows copies under Wine
  long long Pid = 0;
};
THolder HolderOf(const std::string& ALine);

}  // namespace kometora
