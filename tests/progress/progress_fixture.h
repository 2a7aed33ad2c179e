// Protocol and search-test lines for the progress tests, written as the
// program writes them.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "searchtest/USearchRecord.h"
#include "searchtest/USheet.h"
#include "searchtest/USummaryFile.h"
#include "local_time.h"

namespace kometora::test {

struct TRunLine {
  const char* Date;  // "dd.mm.yyyy"
  const char* Time;  // "hh:mm:ss"
  bool Right;
  int PlayedSec;
  bool Completed;
  int Score;
  int Exploded;
  int Passed;
  int Tempo;  // percent
};

// A whole protocol line without its line end.
inline std::string ProtocolText(const TRunLine& ARun) {
  char line[300];
  std::snprintf(line, sizeof line,
                "%s;%s;Neglect %s;10;%d:%.2d;%d;%s;%d;%d;5;%d;4;2;ja;1;1;6;%d %%;normal;ja;"
                "nein;2;7;1;0",
                ARun.Date, ARun.Time, ARun.Right ? "rechts" : "links", ARun.PlayedSec / 60,
                ARun.PlayedSec % 60, ARun.PlayedSec, ARun.Completed ? "vollständig" : "abgebrochen",
                ARun.Score, ARun.Exploded, ARun.Passed, ARun.Tempo);
  return line;
}

// The summary line of a test (a screen test unless told) started at that
// local time with the given horizontal CoC and finds.
inline std::string TestText(int AYear, int AMonth, int ADay, std::optional<double> ACoc, int ALeft,
                            int ARight, TTestKind AKind = TTestKind::tkScreen) {
  TSearchRecord record;
  record.Kind = AKind;
  record.Started = LocalTime(AYear, AMonth, ADay, 10);
  record.Code = {CurrentLayoutVersion, 4242};
  record.TotalMs = 60000;
  TSearchMeasures measures;
  measures.CocX = ACoc;
  measures.FoundLeft = ALeft;
  measures.FoundRight = ARight;
  return SummaryLine(record, measures, "detail.csv");
}

}  // namespace kometora::test
