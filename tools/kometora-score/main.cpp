// kometora-score: the measures of a stored search test, and the symbols of
// a sheet, for scripts and researchers (docs/suchtest.md describes both).
//   kometora-score DETAILFILE     every measure as name=value, one a line
//   kometora-score --sheet CODE   the sheet's symbols, as the detail file lists them
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/UProgramArguments.h"
#include "searchtest/USearchTestStore.h"
#include "searchtest/USearchMeasures.h"
#include "searchtest/UMeasureTable.h"
#include "searchtest/USheetCode.h"

namespace {

using namespace kometora;

// Scripts tell a refused file from their own wrong call by these values.
constexpr int ExitOk = 0;
constexpr int ExitRefused = 1;  // no detail file, or one that cannot be trusted
constexpr int ExitUsage = 2;    // a wrong call or sheet code

int Usage() {
  std::cerr << "Aufruf: kometora-score DETAILDATEI\n"
               "        kometora-score --sheet BOGENCODE\n";
  return ExitUsage;
}

// Line ends as on the terminal: the file's CR LF become "\n".
void PrintLines(const std::string& AText) {
  for (const char c : AText)
    if (c != '\r') std::cout << c;
}

int PrintSheet(std::string_view AText) {
  const std::optional<TSheetCode> code = ParseSheetCode(AText);
  if (!code) {
    std::cerr << "Kein gültiger Bogencode: " << AText << "\n";
    return ExitUsage;
  }
  PrintLines(SymbolLines(SheetOf(*code).value()));
  return ExitOk;
}

int PrintMeasures(const std::string& AFileName) {
  const TDetailRead read = CheckDetailFile(AFileName);
  if (!read.Detail) {
    std::cerr << "Keine lesbare Detaildatei eines Suchtests: " << AFileName << "\n"
              << read.Refusal << "\n";
    return ExitRefused;
  }
  const std::optional<TDetail>& detail = read.Detail;
  const TSearchMeasures measures = ComputeMeasures(detail->Sheet, detail->Record);
  std::cout << "kind=" << (detail->Record.Kind == TTestKind::tkScreen ? "screen" : "paper") << "\n"
            << "sheet=" << FormatSheetCode(detail->Record.Code) << "\n";
  for (const TMeasureDef& def : MeasureDefs())
    std::cout << def.Key << "=" << MeasureText(def, measures, TDecimalMark::dmPoint) << "\n";
  return ExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args = kometora::ProgramArguments(argc, argv);
  if (args.size() == 2 && args[0] == "--sheet") return PrintSheet(args[1]);
  if (args.size() == 1 && !args[0].empty() && args[0][0] != '-') return PrintMeasures(args[0]);
  return Usage();
}
