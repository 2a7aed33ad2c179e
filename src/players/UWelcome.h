// The welcome dialog: the player who is going to play is chosen, created or
// deleted here. Everything goes through the player store; the dialog keeps
// nothing of its own.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace kometora {

class TUserManager;

class TFormWelcome : public QDialog {
  Q_OBJECT

 public:
  static constexpr int MaxNameLength = 12;  // characters
  static constexpr int ItemHeight = 15;     // pixels

  explicit TFormWelcome(QWidget* AOwner = nullptr);

  TUserManager* UserManager() const { return FUserManager; }
  void SetUserManager(TUserManager* AValue) { FUserManager = AValue; }
  // The chosen player; empty unless the dialog ended with Accepted.
  const std::string& SelectedUser() const { return FSelectedUser; }
  // A key that opens a window over the dialog (the main window's keys for
  // its side windows, such as the overview of all players); the dialog's
  // layout stays as it is.
  void AddKey(int AKey, std::function<void()> AAction);

  // The controls, reachable like a designer form's fields.
  QWidget* PanelHead = nullptr;
  QLabel* LabelTitle = nullptr;
  QLabel* LabelPlayers = nullptr;
  QListWidget* ListBoxUsers = nullptr;
  QPushButton* ButtonDeleteUser = nullptr;
  QLabel* LabelNewUser = nullptr;
  QLineEdit* EditNewUser = nullptr;
  QPushButton* ButtonNewUser = nullptr;
  QPushButton* ButtonStart = nullptr;
  QPushButton* ButtonQuit = nullptr;

 public slots:
  void FormShow();
  void ButtonNewUserClick();
  void ButtonDeleteUserClick();
  void ButtonStartClick();
  void ListBoxUsersDblClick();
  void ButtonQuitClick();
  void reject() override;

 protected:
  void showEvent(QShowEvent* AEvent) override;
  // A double click anywhere in the player list, also below its entries.
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
  // The dialog's message boxes; tests answer them without a modal loop.
  virtual void ShowInfo(const QString& AText);
  virtual void ShowError(const QString& AText);
  virtual bool AskYesNo(const QString& AText);

 private:
  void FillUserList();
  void SelectName(const QString& AName);
  bool CheckLength(const QString& AName);
  // The trimmed name of the field, created as a player when it is new.
  // False when it is too long: the message has been shown.
  bool CreateTypedName(QString& AName);
  void StartTyped();
  void StartClicked();
  void StartSelected();
  template <class F> void Guarded(F AAction);

  TUserManager* FUserManager = nullptr;
  std::string FSelectedUser;
};

}  // namespace kometora
