// One player's stored course read back: the runs from the protocol and the
// search tests from their summary, each with its pending lines. Lines that
// cannot be read are skipped; a missing, locked or broken file reads as none.
#pragma once

#include <string>
#include <vector>

#include "protocol/UHistory.h"
#include "assessment/USummaryFile.h"

namespace kometora {

struct TPlayerProgress {
  std::vector<TRunRec> Runs;
  std::vector<TSummaryRow> Tests;
};

// The files below ADataFolder (ending in "/"): "Protokolle/" and "Suchtests/".
TPlayerProgress ReadPlayerProgress(const std::string& ADataFolder, const std::string& APlayer);

// The names in both folders, listed once for a whole ward: a player without
// pending lines then costs no search of a folder for their spelling.
struct TWardListing {
  std::vector<std::string> Protocols;
  std::vector<std::string> Tests;
};

TWardListing ListWard(const std::string& ADataFolder);
// The same as above, with the pending files spelt as AListing holds them.
TPlayerProgress ReadPlayerProgress(const std::string& ADataFolder, const std::string& APlayer,
                                   const TWardListing& AListing);

}  // namespace kometora
