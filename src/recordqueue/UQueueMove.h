// Storing through the account's queue: a run or search test is kept on this
// PC's disk first, then the queue moves into the data folder beside the
// window's thread, in the order kept, each record under the lock of the
// folder it goes to. The window waits a moment at most (AWaitMs) for the
// data folder to answer at all, so that a file server that went away never
// freezes it; one that answers is waited for as a store on a single PC waits
// for the lock. What is left waits for the next store or the next start.
//
// Never lost, never stored twice: an entry leaves the queue only after it is
// in the data folder, and one whose move was begun before (a crash, a move
// that ran beyond the wait) is looked for in the data folder first: a run
// line the protocol or its pending file already holds, a search test whose
// detail file is there with the same text.
#pragma once

#include <functional>
#include <string>

#include "searchtest/USearchTestStore.h"
#include "protocol/UProtocol.h"
#include "records/UAnswerWithin.h"
#include "records/URecordQueue.h"

namespace kometora {

// Called for each entry moved, with the file it went to (for a search test
// its detail file).
using TOnMoved = std::function<void(const TQueued& AEntry, const std::string& AStoredAs)>;

// Moves AQueue's entries meant for ADataFolder (ending in "/") into it; those
// of another data folder (the machine's setting changed) wait for it. An entry that
// cannot be stored holds back the later ones of its player, so that none
// overtakes it; the others go on. Copies of the program of this account take
// turns (a lock on the queue folder). True when the queue is empty afterwards.
bool MoveQueued(const TRecordQueue& AQueue, const std::string& ADataFolder,
                const TOnMoved& AOnMoved = {});

// Moves the queue beside the calling thread; waits for it at most AWaitMs.
// True when it answered in time that the queue is empty.
bool MoveQueuedWithin(const TRecordQueue& AQueue, const std::string& ADataFolder,
                      int AWaitMs = DataFolderWaitMs);

enum class TKept {
  kpStored,  // in the data folder
  kpQueued,  // on this PC, moved later: the data folder is away
  kpLost     // the data folder is there but refused it, or nothing could be written
};

// The run, kept and moved as above.
TKept StoreRunThroughQueue(const TRecordQueue& AQueue, const std::string& ADataFolder,
                           const TProtocolEntry& AEntry, int AWaitMs = DataFolderWaitMs);

// What the window tells the user of a run kept on this PC (German).
std::string RunKeptMessage();

// The search test for the search test folder AFolder ("Suchtests/" in the
// data folder), kept and moved as above; Stored and DetailFile when it
// reached the data folder within the wait, else Message says where it is.
// One the data folder refused while it was there is stored as on a single
// PC instead (StoreSearchTest), with its answer. AMeasures are the test's,
// computed once by the caller.
TStoreResult StoreTestThroughQueue(const TRecordQueue& AQueue, const std::string& AFolder,
                                   const std::string& APlayer, const TSheet& ASheet,
                                   const TSearchRecord& ARecord, const TSearchMeasures& AMeasures,
                                   int AWaitMs = DataFolderWaitMs);

}  // namespace kometora
