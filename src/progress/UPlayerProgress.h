// One player's stored course read back: the runs from the protocol and the
// search tests from their summary, each with its pending lines. Lines that
// cannot be read are skipped; a missing, locked or broken file reads as none.
#pragma once

#include <string>
#include <vector>

#include "UHistory.h"
#include "USummaryFile.h"

namespace kometora {

struct TPlayerProgress {
  std::vector<TRunRec> Runs;
  std::vector<TSummaryRow> Tests;
};

// The files below ADataFolder (ending in "/"): "Protokolle/" and "Suchtests/".
TPlayerProgress ReadPlayerProgress(const std::string& ADataFolder, const std::string& APlayer);

}  // namespace kometora
