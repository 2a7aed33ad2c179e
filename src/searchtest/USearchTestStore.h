// Where a player's search tests lie and how they are stored: beside the run
// protocol, never inside it, with the protocol's care (atomic writes, a
// pending file when the summary cannot be written, no writing through
// links, a lock against other copies, no temporary copies left).
//   <data folder>/Suchtests/<player's file name>.csv       the summary
//   <data folder>/Suchtests/<player's file name>/<yyyy-mm-dd_hh-mm-ss>.csv
// The player's file name follows the protocol's rules (ProtocolStem).
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "searchtest/USearchMeasures.h"
#include "searchtest/USearchRecord.h"
#include "searchtest/UDetailFile.h"
#include "searchtest/USheet.h"
#include "searchtest/USummaryFile.h"
#include "records/UDataLayout.h"

namespace kometora {

// The folder of the search tests in ADataFolder (ending in "/").
std::string SearchTestFolder(const std::string& ADataFolder);
// The player's summary file in AFolder (which ends in "/"); an existing file
// whose name differs only in letter case is the player's.
std::string SummaryFile(const std::string& AFolder, const std::string& APlayer);
// The same spelt by AFolderNames, a listing of AFolder taken once.
std::string SummaryFile(const std::string& AFolder, const std::string& APlayer,
                        const std::vector<std::string>& AFolderNames);
// The player's folder of detail files in AFolder, ending in "/"; the same
// rule of letter case.
std::string DetailFolder(const std::string& AFolder, const std::string& APlayer);

struct TStoreResult {
  bool Stored = false;      // the detail file and the summary line (or its pending line)
  std::string DetailFile;   // the path written, when stored
  std::string Message;      // German, for the window, when not stored
};

// Stores the test of APlayer in AFolder: first the detail file (a new file;
// a second test in the same second gets "_2" and so on), then the summary
// line, or the pending line when the summary cannot be written. When neither
// can be written, the detail file is removed again and Message says why.
// Never raises.
TStoreResult StoreSearchTest(const std::string& AFolder, const std::string& APlayer,
                             const TSheet& ASheet, const TSearchRecord& ARecord) noexcept;
// The same with the measures the caller computed already from ASheet and ARecord.
TStoreResult StoreSearchTest(const std::string& AFolder, const std::string& APlayer,
                             const TSheet& ASheet, const TSearchRecord& ARecord,
                             const TSearchMeasures& AMeasures) noexcept;

// Marks the test ATest of APlayer in AFolder as discarded by AMark, or
// restores it when there is none. Only the summary's line changes (its
// detail file stays as it is): the summary and its pending lines are
// written anew as one file, replaced whole. Refused with a German Message
// when another program holds the summary open or the line is not found.
// Never raises.
TStoreResult MarkDiscarded(const std::string& AFolder, const std::string& APlayer,
                           const TSummaryRow& ATest, const std::optional<TDiscard>& AMark) noexcept;

// The player's tests from the summary file and its pending lines; empty when
// there is none or it cannot be read.
std::vector<TSummaryRow> ReadSearchTests(const std::string& AFolder, const std::string& APlayer);
// A detail file read back; nothing when it cannot be read or is refused
// (see UDetailFile.h).
std::optional<TDetail> ReadDetailFile(const std::string& AFileName);
// The same with the reason for a refusal.
TDetailRead CheckDetailFile(const std::string& AFileName);

}  // namespace kometora
