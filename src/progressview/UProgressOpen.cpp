/*
 * Opens the progress dialog for one player, or the overview of all players, modally and dated with
 * today's local date. The overview's double click opens a progress dialog through OpenPlayer, and
 * that dialog is owned by the overview.
 */
#include "progressview/UProgressOpen.h"

#include "assets/UAssets.h"
#include "progressview/UOverviewWindow.h"
#include "progressview/UProgressWindow.h"
#include "records/UDateTime.h"

namespace kometora {

void ShowProgress(QWidget* AOwner, const std::string& ADataFolder, const std::string& APlayer) {
  TFormProgress form({ADataFolder, FindAssetsFolder(), APlayer, TodayLocal(), {}}, AOwner);
  form.exec();
}

void ShowOverview(QWidget* AOwner, const std::string& ADataFolder,
                  const std::vector<std::string>& APlayers) {
  TOverviewContext context{ADataFolder, APlayers, TodayLocal(), {}, {}, {}};
  TFormOverview* form = nullptr;
  // form is captured by reference and is still null here. It is set before exec, so any player
  // opened while the overview is shown gets the overview as owner.
  context.OpenPlayer = [&form, ADataFolder](const std::string& APlayer) {
    ShowProgress(form, ADataFolder, APlayer);
  };
  TFormOverview overview(std::move(context), AOwner);
  form = &overview;
  overview.exec();
}

}  // namespace kometora
