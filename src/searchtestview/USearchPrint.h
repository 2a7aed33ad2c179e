// The search test's two printed pages, both A4 landscape through the
// program's printing (UPrintJob.h): the result of a test, and an empty
// sheet for the paper test with its code and the player's name.
#pragma once

#include <QString>

#include "searchtestview/UResultPage.h"
#include "searchtest/USheet.h"
#include "searchtest/USheetCode.h"

class QPrinter;

namespace kometora {

class TSymbolImages;

// "Kometora - Suchtest von <player>": the job's title.
QString SearchJobTitle(const QString& APlayer);

// Both throw std::runtime_error (German) when the job fails, as PrintPage.
void PrintResult(QPrinter& APrinter, const TResultPageData& AData, const TSymbolImages& AImages);
void PrintEmptySheet(QPrinter& APrinter, const TSheet& ASheet, const TSheetCode& ACode,
                     const QString& APlayer, const TSymbolImages& AImages);

// The line above the printed empty sheet.
QString EmptySheetHeader(const TSheetCode& ACode, const QString& APlayer);

}  // namespace kometora
