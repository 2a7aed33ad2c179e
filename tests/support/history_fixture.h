// Protocol files with a given number of runs, for the history window tests.
#pragma once

#include <cstdio>
#include <fstream>
#include <string>

namespace kometora {

// A protocol file (byte order mark, header) with ACount runs: every third
// aborted, every second for the right side, points rising from 100.
inline void WriteProtocolFixture(const std::string& AFile, int ACount,
                                 const std::string& AHeader) {
  std::ofstream out(AFile, std::ios::binary);
  out << "\xEF\xBB\xBF" << AHeader << "\r\n";
  for (int i = 0; i < ACount; ++i) {
    char line[200];
    std::snprintf(line, sizeof line,
                  "%.2d.%.2d.2025;10:15:00;Neglect %s;10;10:00;600;%s;%d;%d;5;"
                  "210;4;2;ja;1;1;6;100 %%;normal;ja;nein;2;7;1;0\r\n",
                  1 + i % 28, 1 + i / 28, i % 2 ? "rechts" : "links",
                  i % 3 == 2 ? "abgebrochen" : "vollständig", 100 + 37 * i,
                  i % 7);
    out << line;
  }
}

}  // namespace kometora
