// The overview as a CSV file in the protocol's style: ";" between fields,
// UTF-8 with a byte order mark, CR LF, a German header; every figure written
// as the window shows it (UNumberText.h), an empty one as the mark for no
// value.
#pragma once

#include <string>
#include <vector>

#include "progress/UOverview.h"

namespace kometora {

inline constexpr std::size_t OverviewColumnCount = 11;

// The header line without its line end.
std::string OverviewHeader();
// The text of the neglect's side in the overview.
std::string SideText(const std::optional<bool>& ARightNeglect);
// The whole file's bytes.
std::string OverviewCsv(const std::vector<TOverviewRow>& ARows);
// Replaces AFileName with the rows, atomically; false (errno set) on failure.
bool WriteOverviewCsv(const std::string& AFileName, const std::vector<TOverviewRow>& ARows);

}  // namespace kometora
