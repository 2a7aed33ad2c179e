// The detail file of one test: enough to compute every measure again and to
// draw the path. UTF-8 with BOM, CR LF, ";" between fields; every line names
// what it holds in its first field (docs/suchtest.md describes it):
//   Test;Bildschirm                     (or Papier)
//   Bogen;1AB-CDE-FGH
//   Datum;17.12.2026                    (local time)
//   Uhrzeit;10:30:05
//   Gesamtzeit (ms);95000               (empty on paper)
//   Symbol;Nr;Art;x;y                   (a header line)
//   Symbol;0;Komet;1234;567             (one per symbol, in sheet order)
//   Klick;Nr;Zeit (ms);x;y;Treffer;Ziel (a header line)
//   Klick;1;1200;1230;560;Ziel;0        (one per click, in order)
// A reader skips lines it does not understand. It trusts nothing else: the
// symbols must be those of the sheet made again from the stored code, every
// symbol and click line must read in its order, and a click stored as a hit
// must lie within one symbol size of its target; otherwise the whole file is
// refused, never scored over what is left of it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "searchtest/USearchRecord.h"
#include "searchtest/USheet.h"

namespace kometora {

struct TDetail {
  TSheet Sheet;
  TSearchRecord Record;
};

// A detail file's lines read and checked: the detail, or why it is refused.
struct TDetailRead {
  std::optional<TDetail> Detail;
  std::string Refusal;  // German, one line, when Detail is empty
};

std::string DetailText(const TSheet& ASheet, const TSearchRecord& ARecord);
// The detail of a file's lines (without the byte order mark); see above for
// what is refused.
TDetailRead ReadDetail(const std::vector<std::string>& ALines);
// The same without the reason.
std::optional<TDetail> ParseDetail(const std::vector<std::string>& ALines);

// The symbol lines alone ("Symbol;Nr;Art;x;y" and one line per symbol, CR LF):
// what `kometora-score --sheet` prints, the same bytes for the same sheet.
std::string SymbolLines(const TSheet& ASheet);

}  // namespace kometora
