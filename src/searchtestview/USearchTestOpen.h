// What the main window opens for the current player, each in one call:
// a test on the screen, an empty sheet to print, and a paper sheet to enter.
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <vector>

#include "searchtest/USheetCode.h"
#include "searchtest/USummaryFile.h"

class QWidget;

namespace kometora {

class TSymbolImages;

// "Suchtest ..."; ADataFolder ends in "/".
void TakeSearchTest(QWidget* AOwner, const std::string& ADataFolder, const std::string& APlayer);
// "Suchtest drucken ..."
void PrintSearchSheet(QWidget* AOwner, const std::string& APlayer);
// "Papierbogen eintragen ..."
void EnterPaperSheet(QWidget* AOwner, const std::string& ADataFolder, const std::string& APlayer);

// Asks for the code printed on a paper sheet until it is a valid one;
// nothing when the user gives up.
std::optional<TSheetCode> AskSheetCode(QWidget* AOwner);

// The question asked before the paper sheet ACode is entered a second time
// for a player, naming the dates of the kept entries among ATests; empty
// when it was not entered yet.
QString RepeatedSheetQuestion(const std::vector<TSummaryRow>& ATests, const TSheetCode& ACode);

// Why a test cannot start when pictures are missing; empty when none is.
QString MissingPicturesText(const TSymbolImages& AImages);

}  // namespace kometora
