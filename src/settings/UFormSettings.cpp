#include "UFormSettings.h"

#include "UUserManager.h"

namespace kometora {

int NearestIndex(std::span<const int>, int) { return -1; }
TFormSettings::TFormSettings(QWidget* AOwner, TUserManager& AUsers) : QDialog(AOwner), FUsers(AUsers) {}
bool TFormSettings::Execute(QWidget*, TUserManager&) { return false; }
void TFormSettings::Save() {}
void TFormSettings::TrackTempoChange() {}

}  // namespace kometora
