// What the main window and the welcome dialog open, each in one call:
// "Fortschritt" for one player and "Übersicht" of all players, both over
// the files below the data folder, as of today.
#pragma once

#include <string>
#include <vector>


class QWidget;

namespace kometora {

// "Fortschritt ..."; ADataFolder ends in "/".
void ShowProgress(QWidget* AOwner, const std::string& ADataFolder, const std::string& APlayer);
// "Übersicht ..."; a double click opens "Fortschritt" over it.
void ShowOverview(QWidget* AOwner, const std::string& ADataFolder,
                  const std::vector<std::string>& APlayers);

}  // namespace kometora
