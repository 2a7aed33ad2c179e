#include "players/UWelcome.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>

#include "base/UIniFile.h"
#include "help/UHelp.h"
#include "platform/UQuestionBox.h"
#include "platform/UUiFont.h"
#include "players/UUserManager.h"

namespace kometora {

namespace {

QString Trimmed(const QString& AText) {
  // Blanks and control characters around a name are never part of it.
  qsizetype first = 0;
  qsizetype last = AText.size();
  while (first < last && AText[first].unicode() <= ' ') ++first;
  while (last > first && AText[last - 1].unicode() <= ' ') --last;
  return AText.mid(first, last - first);
}

qsizetype Characters(const QString& AText) { return AText.toUcs4().size(); }

QString Q(const std::string& AText) { return QString::fromStdString(AText); }

// Player names are shown as typed, never read as markup.
void ShowBox(QWidget* AParent, QMessageBox::Icon AIcon, const QString& AText,
            QMessageBox::StandardButtons AButtons) {
  QMessageBox box(AIcon, "Kometora", AText, AButtons, AParent);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace

TFormWelcome::TFormWelcome(QWidget* AOwner) : QDialog(AOwner) {
  setWindowTitle("Kometora - Willkommen");
  setFixedSize(520, 420);
  setFont(UiFont(12));
  setAutoFillBackground(true);
  QPalette face = palette();
  face.setColor(QPalette::Window, face.color(QPalette::Button));
  setPalette(face);

  PanelHead = new QWidget(this);
  PanelHead->setGeometry(0, 0, 520, 88);
  PanelHead->setAutoFillBackground(true);
  QPalette head = PanelHead->palette();
  head.setColor(QPalette::Window, QColor(16, 32, 64));
  PanelHead->setPalette(head);
  LabelTitle = new QLabel("Kometora", PanelHead);
  LabelTitle->setFont(UiFont(22, true));
  LabelTitle->setStyleSheet("color: white");
  LabelTitle->move(24, 8);
  LabelTitle->adjustSize();

  LabelPlayers = new QLabel("Wer spielt gerade?", this);
  LabelPlayers->move(24, 108);
  ListBoxUsers = new QListWidget(this);
  ListBoxUsers->setGeometry(24, 129, 313, 160);
  ListBoxUsers->setUniformItemSizes(true);
  ButtonDeleteUser = new QPushButton("Spieler löschen", this);
  ButtonDeleteUser->setGeometry(353, 129, 143, 30);
  LabelNewUser = new QLabel("Neuer Spielername (max. 12 Zeichen)", this);
  LabelNewUser->move(24, 300);
  EditNewUser = new QLineEdit(this);
  // No limit on typing: a name cut to twelve characters could be another
  // player's, so a long name is refused with a message instead.
  EditNewUser->setGeometry(24, 321, 193, 23);
  ButtonNewUser = new QPushButton("Spieler anlegen", this);
  ButtonNewUser->setGeometry(229, 320, 108, 25);
  ButtonStart = new QPushButton("Los geht's", this);
  ButtonStart->setGeometry(353, 320, 143, 40);
  ButtonStart->setFont(UiFont(13, true));
  ButtonStart->setDefault(true);
  ButtonQuit = new QPushButton("Beenden", this);
  ButtonQuit->setGeometry(353, 372, 143, 28);
  for (QLabel* label : {LabelPlayers, LabelNewUser}) label->adjustSize();
  // Only the start button answers Enter; the others must not take it over.
  for (QPushButton* button : {ButtonDeleteUser, ButtonNewUser, ButtonQuit})
    button->setAutoDefault(false);
  ButtonStart->setAutoDefault(true);

  connect(ButtonNewUser, &QPushButton::clicked, this, &TFormWelcome::ButtonNewUserClick);
  connect(ButtonDeleteUser, &QPushButton::clicked, this, &TFormWelcome::ButtonDeleteUserClick);
  connect(ButtonStart, &QPushButton::clicked, this, &TFormWelcome::ButtonStartClick);
  connect(ButtonQuit, &QPushButton::clicked, this, &TFormWelcome::ButtonQuitClick);
  ListBoxUsers->viewport()->installEventFilter(this);
  setTabOrder(ListBoxUsers, ButtonDeleteUser);
  setTabOrder(ButtonDeleteUser, EditNewUser);
  setTabOrder(EditNewUser, ButtonNewUser);
  setTabOrder(ButtonNewUser, ButtonStart);
  setTabOrder(ButtonStart, ButtonQuit);
  AddHelpKey(this, THelpPage::hpWelcome);
}

void TFormWelcome::AddKey(int AKey, std::function<void()> AAction) {
  auto* shortcut = new QShortcut(QKeySequence(AKey), this);
  connect(shortcut, &QShortcut::activated, this, std::move(AAction));
}

void TFormWelcome::showEvent(QShowEvent* AEvent) {
  QDialog::showEvent(AEvent);
  if (!AEvent->spontaneous()) FormShow();
}

bool TFormWelcome::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AWatched == ListBoxUsers->viewport() && AEvent->type() == QEvent::MouseButtonDblClick &&
      static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton) {
    // The second click selects the entry under it, as a click does.
    const QPoint at = static_cast<QMouseEvent*>(AEvent)->position().toPoint();
    if (QListWidgetItem* item = ListBoxUsers->itemAt(at)) ListBoxUsers->setCurrentItem(item);
    ListBoxUsersDblClick();
    return true;
  }
  return QDialog::eventFilter(AWatched, AEvent);
}

void TFormWelcome::FormShow() {
  FSelectedUser.clear();
  Guarded([this] { FillUserList(); });
  // At first start the name can be typed at once; otherwise Enter starts
  // the preselected player.
  if (ListBoxUsers->count() > 0)
    ListBoxUsers->setFocus();
  else
    EditNewUser->setFocus();
}

// Esc and the close box end the dialog like "Beenden".
void TFormWelcome::reject() {
  FSelectedUser.clear();
  QDialog::reject();
}

void TFormWelcome::FillUserList() {
  if (!FUserManager) return;
  ListBoxUsers->clear();
  for (const std::string& name : FUserManager->GetUsers()) {
    auto* item = new QListWidgetItem(Q(name), ListBoxUsers);
    item->setSizeHint(QSize(0, ItemHeight));
  }
  const QString last = Q(FUserManager->LastUser());
  if (!last.isEmpty()) {
    for (int i = 0; i < ListBoxUsers->count(); ++i)
      if (ListBoxUsers->item(i)->text().compare(last, Qt::CaseInsensitive) == 0) {
        ListBoxUsers->setCurrentRow(i);
        break;
      }
  }
  if (ListBoxUsers->currentRow() < 0 && ListBoxUsers->count() > 0)
    ListBoxUsers->setCurrentRow(0);
  ButtonDeleteUser->setEnabled(ListBoxUsers->count() > 0);
}

// The entry of the player named, found by the store's own rule for names.
void TFormWelcome::SelectName(const QString& AName) {
  const std::string name = AName.toStdString();
  QListWidgetItem* found = nullptr;
  for (int i = 0; i < ListBoxUsers->count() && !found; ++i)
    if (IniSameText(ListBoxUsers->item(i)->text().toStdString(), name))
      found = ListBoxUsers->item(i);
  ListBoxUsers->setCurrentItem(found);
}

bool TFormWelcome::CheckLength(const QString& AName) {
  if (Characters(AName) <= MaxNameLength) return true;
  ShowInfo(QString("Der Name darf höchstens %1 Zeichen lang sein.").arg(MaxNameLength));
  EditNewUser->setFocus();
  return false;
}

void TFormWelcome::ButtonNewUserClick() {
  Guarded([this] {
    const QString name = Trimmed(EditNewUser->text());
    if (name.isEmpty()) {
      ShowInfo("Bitte zuerst einen Namen eintragen.");
      EditNewUser->setFocus();
      return;
    }
    if (!CheckLength(name) || !FUserManager) return;
    if (FUserManager->UserExists(name.toStdString())) {
      ShowInfo("Diesen Spieler gibt es bereits.");
      return;
    }
    FUserManager->SaveUser(name.toStdString());
    EditNewUser->clear();
    FillUserList();
    SelectName(name);
  });
}

void TFormWelcome::ButtonDeleteUserClick() {
  Guarded([this] {
    const QListWidgetItem* item = ListBoxUsers->currentItem();
    if (!item || !FUserManager) return;
    const QString name = item->text();
    if (!AskYesNo("Spieler \"" + name + "\" mit allen Fortschritten löschen?"))
      return;
    FUserManager->DeleteUser(name.toStdString());
    FillUserList();
  });
}

void TFormWelcome::ButtonStartClick() {
  Guarded([this] { StartTyped(); });
}

bool TFormWelcome::CreateTypedName(QString& AName) {
  AName = Trimmed(EditNewUser->text());
  if (AName.isEmpty()) return true;
  if (!CheckLength(AName)) return false;
  if (FUserManager && !FUserManager->UserExists(AName.toStdString())) {
    FUserManager->SaveUser(AName.toStdString());
    FillUserList();
  }
  return true;
}

// A typed name, new or known, names the player: the highlighted entry may
// be someone else. Only an empty field leaves the choice to the list.
void TFormWelcome::StartTyped() {
  QString name;
  if (!CreateTypedName(name)) return;
  if (!name.isEmpty()) SelectName(name);
  StartSelected();
}

// The entry double-clicked is the player; a new name waiting in the field
// is created all the same, but does not take its place.
void TFormWelcome::StartClicked() {
  const QString clicked = ListBoxUsers->currentItem()->text();
  QString name;
  if (!CreateTypedName(name)) return;
  SelectName(clicked);
  StartSelected();
}

void TFormWelcome::StartSelected() {
  const QListWidgetItem* item = ListBoxUsers->currentItem();
  if (!item) {
    ShowInfo("Bitte einen Spieler auswählen oder einen neuen anlegen.");
    return;
  }
  FSelectedUser = item->text().toStdString();
  done(QDialog::Accepted);
}

void TFormWelcome::ListBoxUsersDblClick() {
  if (ListBoxUsers->currentItem()) Guarded([this] { StartClicked(); });
}

void TFormWelcome::ButtonQuitClick() { reject(); }

// A refused write to the player file ends the click with its message; the
// dialog stays open.
template <class F>
void TFormWelcome::Guarded(F AAction) {
  try {
    AAction();
  } catch (const EUserStoreError& e) {
    ShowError(QString::fromStdString(e.what()));
  }
}

void TFormWelcome::ShowInfo(const QString& AText) {
  ShowBox(this, QMessageBox::Information, AText, QMessageBox::Ok);
}

void TFormWelcome::ShowError(const QString& AText) {
  ShowBox(this, QMessageBox::Warning, AText, QMessageBox::Ok);
}

// Only a deliberate "Ja" deletes: Enter answers "Nein".
bool TFormWelcome::AskYesNo(const QString& AText) { return AskNoByDefault(this, AText); }

}  // namespace kometora
