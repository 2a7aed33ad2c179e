#include "UWelcome.h"

#include "UUserManager.h"

namespace kometora {

TFormWelcome::TFormWelcome(QWidget* AOwner) : QDialog(AOwner) {}
void TFormWelcome::FormShow() { FSelectedUser.clear(); }
void TFormWelcome::ButtonNewUserClick() {}
void TFormWelcome::ButtonDeleteUserClick() {}
void TFormWelcome::ButtonStartClick() {}
void TFormWelcome::ListBoxUsersDblClick() {}
void TFormWelcome::ButtonQuitClick() { FSelectedUser.clear(); reject(); }
void TFormWelcome::showEvent(QShowEvent* AEvent) { QDialog::showEvent(AEvent); FormShow(); }
void TFormWelcome::ShowInfo(const QString&) {}
bool TFormWelcome::AskYesNo(const QString&) { return false; }

}  // namespace kometora
