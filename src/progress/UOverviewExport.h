// The overview as a CSV file in the protocol's style: ";" between fields,
// UTF-8 with a byte order mark, CR LF, a German header, decimals with a
// comma; an empty figure is an empty cell.
#pragma once

#include <string>
#include <vector>

#include "progress/UOverview.h"

namespace kometora {

// The header line without its line end.
std::string OverviewHeader();
// The whole file's bytes.
std::string OverviewCsv(const std::vector<TOverviewRow>& ARows);
// Replaces AFileName with the rows, atomically; false (errno set) on failure.
bool WriteOverviewCsv(const std::string& AFileName, const std::vector<TOverviewRow>& ARows);

}  // namespace kometora
