#include "recordqueue/UQueueMove.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <future>
#include <memory>
#include <thread>
#include <optional>

#include "searchtest/UDetailFile.h"
#include "base/UIniFile.h"
#include "platform/UFileUtil.h"
#include "platform/UProgramFolder.h"
#include "protocol/UHistory.h"
#include "records/UAnswerWithin.h"
#include "records/UDataLayout.h"
#include "records/UPendingLines.h"
#include "records/URecordAppend.h"
#include "platform/UShareLock.h"

namespace kometora {

namespace {

std::optional<std::string> MoveRun(const TQueued& AEntry, const std::string& ADataFolder) {
  const std::string file = ProtocolFile(ADataFolder, AEntry.Player);
  const TRepeat repeat = AEntry.Tried ? TRepeat::rpOnce : TRepeat::rpAppend;
  if (!AppendLineOrPending(file, ProtocolHeader, AEntry.Record, repeat)) return std::nullopt;
  return file;
}

std::optional<TDetail> DetailOf(const std::string& AText) {
  std::vector<std::string> lines;
  AppendTextLines(lines, AText);
  return ReadDetail(lines).Detail;
}

// The detail file of a test whose move was begun before, when it is there:
// the store names it by the test's start and a number.
std::optional<std::string> StoredDetail(const std::string& AFolder, const TQueued& AEntry,
                                        const TSearchRecord& ARecord) {
  const std::string folder = DetailFolder(AFolder, AEntry.Player);
  for (int number = 1; number <= MaxTestsPerSecond; ++number) {
    const std::string file = folder + DetailFileName(ARecord.Started, number);
    if (ReadWholeFile(file) == AEntry.Record) return file;
  }
  return std::nullopt;
}

std::optional<std::string> MoveTest(const TQueued& AEntry, const std::string& ADataFolder) {
  const std::optional<TDetail> detail = DetailOf(AEntry.Record);
  if (!detail) return std::nullopt;  // kept, never thrown away
  const std::string folder = SearchTestFolder(ADataFolder);
  if (AEntry.Tried)
    if (auto stored = StoredDetail(folder, AEntry, detail->Record)) return stored;
  const TStoreResult result =
      StoreSearchTest(folder, AEntry.Player, detail->Sheet, detail->Record);
  if (!result.Stored) return std::nullopt;
  return result.DetailFile;
}

// The data folder itself is never made here: a share that is not mounted
// must not get a local folder of its name that hides what it holds.
std::optional<std::string> MoveEntry(const TQueued& AEntry, const std::string& ADataFolder) {
  if (!FolderExists(ADataFolder)) return std::nullopt;
  return AEntry.Kind == TQueuedKind::qkRun ? MoveRun(AEntry, ADataFolder)
                                           : MoveTest(AEntry, ADataFolder);
}

// Marked before the move begins, so that after a crash in the middle the
// data folder is looked at before the entry is stored again.
bool MoveOne(const TRecordQueue& AQueue, const TQueued& AEntry, const std::string& ADataFolder,
             const TOnMoved& AOnMoved) {
  if (!AEntry.Tried && !AQueue.MarkTried(AEntry)) return false;
  const std::optional<std::string> storedAs = MoveEntry(AEntry, ADataFolder);
  if (!storedAs) return false;
  AQueue.Remove(AEntry);
  if (AOnMoved) AOnMoved(AEntry, *storedAs);
  return true;
}

std::string KeptMessage(const std::string& AWhat) {
  return "Der Datenordner ist gerade nicht erreichbar. " + AWhat +
         " ist auf diesem PC aufbewahrt und wird übertragen, sobald er wieder erreichbar ist.";
}

// Copies of the program of this account that move to the same data folder
// take turns; those moving to other folders (another machine setting, the
// tests' own folders) never wait for each other. A lock on a small file of
// the queue folder per data folder, named by a hash of its path.
class TTargetTurn {
 public:
  TTargetTurn(const std::string& AQueueFolder, const std::string& ADataFolder)
      : FFile(AQueueFolder + "." + PathHash(ADataFolder) + ".sperre", TCreate::crMayCreate) {
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(TLockTimes{}.WaitMs);
    while (FFile.IsOpen() && !(FLocked = FFile.TryLock()) &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  bool Locked() const { return FLocked; }

 private:
  // FNV-1a, 64 bits: the same in every process and version.
  static std::string PathHash(const std::string& APath) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : APath) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
  }

  TAppendFile FFile;
  bool FLocked = false;
};

// Whether an earlier entry of the player stayed behind: a later one must
// not overtake it. Players are one in any letter case, as their files are.
bool Waits(const std::vector<std::string>& AHeld, const std::string& APlayer) {
  return std::any_of(AHeld.begin(), AHeld.end(),
                     [&](const std::string& AName) { return IniSameText(AName, APlayer); });
}

}  // namespace

bool MoveQueued(const TRecordQueue& AQueue, const std::string& ADataFolder,
                const TOnMoved& AOnMoved) {
  const auto forHere = [&] {
    std::vector<TQueued> entries = AQueue.Entries();
    std::erase_if(entries, [&](const TQueued& AEntry) { return AEntry.Target != ADataFolder; });
    return entries;
  };
  if (forHere().empty()) return true;
  const TTargetTurn turn(AQueue.Folder(), ADataFolder);
  if (!turn.Locked()) return false;
  std::vector<std::string> held;  // players with an entry left behind
  for (const TQueued& entry : forHere())  // read again in turn
    if (Waits(held, entry.Player) || !MoveOne(AQueue, entry, ADataFolder, AOnMoved))
      held.push_back(entry.Player);
  return held.empty();
}

bool MoveQueuedWithin(const TRecordQueue& AQueue, const std::string& ADataFolder,
                      int AWaitMs) {
  return AnswerWithin<bool>(AWaitMs, [AQueue, ADataFolder] {
           return MoveQueued(AQueue, ADataFolder);
         }).value_or(false);
}

namespace {

// What the move beside the window's thread answered.
enum class TMoveAnswer {
  maMoved,    // the record is in the data folder
  maAway,     // the data folder is away: the record waits in the queue
  maRefused,  // the data folder is there but did not take the record
};

// The two answers of a move beside the window's thread: whether the data
// folder answered at all, then whether the queue went into it.
struct TMoveAnswers {
  std::promise<void> Started;  // the wait counts from here
  std::promise<bool> Reached;
  std::promise<bool> Moved;
};

// On a thread of its own; its answers outlive the wait for them.
void MoveBeside(const TRecordQueue& AQueue, const std::string& ADataFolder,
                const TOnMoved& AOnMoved, const std::shared_ptr<TMoveAnswers>& AAnswers) {
  std::thread([AQueue, ADataFolder, AOnMoved, AAnswers] {
    AAnswers->Started.set_value();
    bool here = false;
    try {
      here = FolderExists(ADataFolder);
    } catch (...) {
    }
    AAnswers->Reached.set_value(here);
    bool moved = false;
    try {
      moved = here && MoveQueued(AQueue, ADataFolder, AOnMoved);
    } catch (...) {
    }
    AAnswers->Moved.set_value(moved);
  }).detach();
}

template <class T>
bool ReadyWithin(std::future<T>& AFuture, int AWaitMs) {
  return AFuture.wait_for(std::chrono::milliseconds(AWaitMs)) == std::future_status::ready;
}

// Keeps the record, then moves the queue. A data folder that does not
// answer within AWaitMs is away; one that answers is waited for as long as
// a store waits for the lock, as on a single PC. A record that the data
// folder refused while it was there is taken back off the queue: the caller
// handles it as on a single PC (it reports it, or keeps it for its next
// store), and the queue never holds what a fault will always refuse.
TMoveAnswer KeepAndMove(const TRecordQueue& AQueue, const std::string& ADataFolder,
                        const std::string& AKept, int AWaitMs, const TOnMoved& AOnMoved = {}) {
  const auto answers = std::make_shared<TMoveAnswers>();
  std::future<bool> reached = answers->Reached.get_future();
  std::future<bool> moved = answers->Moved.get_future();
  std::future<void> started = answers->Started.get_future();
  MoveBeside(AQueue, ADataFolder, AOnMoved, answers);
  started.wait();
  if (!ReadyWithin(reached, AWaitMs) || !reached.get()) return TMoveAnswer::maAway;
  if (!ReadyWithin(moved, TLockTimes{}.WaitMs + AWaitMs)) return TMoveAnswer::maAway;
  moved.get();
  if (!EntryExists(AKept)) return TMoveAnswer::maMoved;
  RemoveFile(AKept);
  return TMoveAnswer::maRefused;
}

}  // namespace

TKept StoreRunThroughQueue(const TRecordQueue& AQueue, const std::string& ADataFolder,
                           const TProtocolEntry& AEntry, int AWaitMs) {
  const std::string kept =
      AQueue.Keep(TQueuedKind::qkRun, ADataFolder, AEntry.Player, ProtocolLine(AEntry));
  if (kept.empty())  // as before there was a queue
    return WriteProtocolFile(AEntry, ProtocolFile(ADataFolder, AEntry.Player))
               ? TKept::kpStored
               : TKept::kpLost;
  switch (KeepAndMove(AQueue, ADataFolder, kept, AWaitMs)) {
    case TMoveAnswer::maMoved: return TKept::kpStored;
    case TMoveAnswer::maAway: return TKept::kpQueued;
    default: return TKept::kpLost;
  }
}

TStoreResult StoreTestThroughQueue(const TRecordQueue& AQueue, const std::string& AFolder,
                                   const std::string& APlayer, const TSheet& ASheet,
                                   const TSearchRecord& ARecord, const TSearchMeasures& AMeasures,
                                   int AWaitMs) {
  const std::string folder = WithDelimiter(AFolder);
  const std::string tests(DataNameText(TDataName::dnSearchTests));
  if (!folder.ends_with("/" + tests))  // not in a data folder: no queue
    return StoreSearchTest(folder, APlayer, ASheet, ARecord, AMeasures);
  const std::string dataFolder = folder.substr(0, folder.size() - tests.size());
  const std::string kept =
      AQueue.Keep(TQueuedKind::qkSearchTest, dataFolder, APlayer, DetailText(ASheet, ARecord));
  if (kept.empty()) return StoreSearchTest(folder, APlayer, ASheet, ARecord, AMeasures);
  auto detail = std::make_shared<std::string>();  // outlives a move that runs late
  const TMoveAnswer answer =
      KeepAndMove(AQueue, dataFolder, kept, AWaitMs,
                  [detail, kept](const TQueued& AEntry, const std::string& AFile) {
                    if (AEntry.File == kept) *detail = AFile;
                  });
  if (answer == TMoveAnswer::maMoved && !detail->empty()) return {true, *detail, {}};
  if (answer == TMoveAnswer::maRefused)
    return StoreSearchTest(folder, APlayer, ASheet, ARecord, AMeasures);
  return {false, {}, KeptMessage("Der Suchtest")};
}

std::string RunKeptMessage() { return KeptMessage("Der Durchgang"); }

}  // namespace kometora
