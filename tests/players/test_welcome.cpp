// The welcome dialog over a real player file; run on the offscreen platform
// and again on an X server of its own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "players/UUserManager.h"
#include "box_answerer.h"
#include "temp_folder.h"
#include "players/UWelcome.h"

namespace kometora {
namespace {

// Answers the dialog's message boxes instead of a person.
class TTestWelcome : public TFormWelcome {
 public:
  using TFormWelcome::TFormWelcome;
  // Every text the dialog would have shown in a box, in order. Errors carry the "error: " prefix.
  QStringList Messages;
  // The canned answer, used only while RealQuestion is false.
  bool AnswerYes = true;
  bool RealQuestion = false;  // the dialog's own box, answered by keys

 protected:
  void ShowInfo(const QString& AText) override { Messages << AText; }
  void ShowError(const QString& AText) override { Messages << "error: " + AText; }
  // Records the question either way, then answers it or lets the base class show its real box.
  bool AskYesNo(const QString& AText) override {
    Messages << AText;
    return RealQuestion ? TFormWelcome::AskYesNo(AText) : AnswerYes;
  }
};

class Welcome : public ::testing::Test {
 protected:
  // FFolder is declared before FUsers, so the folder exists when FUsers takes its path.
  Welcome() : FUsers(FFolder.Path()) {}

  // Creates the players, records ALast and shows the dialog.
  TTestWelcome& Open(std::initializer_list<const char*> APlayers,
                     const std::string& ALast = "") {
    // The players are written before the dialog exists, so it finds them through the manager. They
    // stay in FUsers across Open calls, and saving them again keeps the existing entries.
    for (const char* name : APlayers) FUsers.SaveUser(name);
    if (!ALast.empty()) FUsers.SetLastUser(ALast);
    // Replacing the pointer destroys the previous dialog, so a loop can call Open once per case.
    FDialog = std::make_unique<TTestWelcome>();
    FDialog->SetUserManager(&FUsers);
    FDialog->show();
    return *FDialog;
  }
  QStringList Listed() const {
    QStringList names;
    for (int i = 0; i < FDialog->ListBoxUsers->count(); ++i)
      names << FDialog->ListBoxUsers->item(i)->text();
    return names;
  }
  QString Selected() const {
    const QListWidgetItem* item = FDialog->ListBoxUsers->currentItem();
    // Empty when no entry is current.
    return item ? item->text() : QString();
  }

  test::TTempFolder FFolder;
  TUserManager FUsers;
  std::unique_ptr<TTestWelcome> FDialog;
};

TEST_F(Welcome, FirstStartCreatesThePlayerOnEnter) {
  TTestWelcome& d = Open({});
  EXPECT_EQ(d.windowTitle(), "Kometora - Willkommen");
  EXPECT_EQ(d.size(), QSize(520, 420));
  EXPECT_TRUE(Listed().isEmpty());
  EXPECT_FALSE(d.ButtonDeleteUser->isEnabled());
  // Typed straight away: the keys go where the focus is.
  ASSERT_EQ(d.focusWidget(), d.EditNewUser);
  // The blanks around the typed name are trimmed before the player is created.
  QTest::keyClicks(d.focusWidget(), "  Anna ");
  QTest::keyClick(d.focusWidget(), Qt::Key_Return);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.SelectedUser(), "Anna");
  EXPECT_TRUE(FUsers.UserExists("Anna"));
  EXPECT_TRUE(d.Messages.isEmpty());
}

// The main window's key for the overview works here too, wherever the
// focus is, and leaves the dialog open.
TEST_F(Welcome, AKeyGivenOpensItsWindowWhereverTheFocusIs) {
  TTestWelcome& d = Open({"Anna"});
  int opened = 0;
  // Only F9 is registered, so the F8 press below must not count.
  d.AddKey(Qt::Key_F9, [&opened] { ++opened; });
  // Window-wide keys reach the dialog only while it is the active window.
  QApplication::setActiveWindow(&d);
  for (QWidget* focus : {static_cast<QWidget*>(d.ListBoxUsers), static_cast<QWidget*>(d.EditNewUser)})
    QTest::keyClick(focus, Qt::Key_F9);
  QTest::keyClick(d.EditNewUser, Qt::Key_F8);
  // Two F9 presses from two different focus widgets; F8 adds nothing.
  EXPECT_EQ(opened, 2);
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(d.size(), QSize(520, 420));
}

TEST_F(Welcome, LastUserIsPreselectedIgnoringCase) {
  struct TCase {
    const char* Last;
    const char* Expected;
  };
  // The first case matches the recorded player in another case. In the second, the recorded name
  // is not listed, so the first entry in sorted order is taken.
  for (const TCase& c : {TCase{"bert", "Bert"}, TCase{"Zora", "anna"}}) {
    SCOPED_TRACE(c.Last);
    TTestWelcome& d = Open({"Bert", "anna", "Cleo"}, c.Last);
    // Sorted without regard to case.
    EXPECT_EQ(Listed(), (QStringList{"anna", "Bert", "Cleo"}));
    EXPECT_EQ(Selected(), c.Expected);
    EXPECT_TRUE(d.ButtonDeleteUser->isEnabled());
  }
}

TEST_F(Welcome, WithPlayersTheListHasTheFocusOnTheLastPlayer) {
  TTestWelcome& d = Open({"Anna", "Bert", "Cleo"}, "Bert");
  // With players present, the list rather than the field starts with the focus.
  EXPECT_EQ(d.focusWidget(), d.ListBoxUsers);
  EXPECT_EQ(Selected(), "Bert");
  QTest::keyClick(d.focusWidget(), Qt::Key_Return);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.SelectedUser(), "Bert");
}

TEST_F(Welcome, BlanksInTheFieldLeaveTheChoiceToTheList) {
  TTestWelcome& d = Open({"Anna", "Bert"}, "Bert");
  // A field of blanks counts as empty: the highlighted entry starts, no message appears and no
  // player is created.
  d.EditNewUser->setText("   ");
  d.ButtonStart->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.SelectedUser(), "Bert");
  EXPECT_TRUE(d.Messages.isEmpty());
  EXPECT_EQ(FUsers.GetUsers().size(), 2u);
}

// What the therapist typed, which entry is highlighted, and how the start is
// asked for decide who plays. A known name typed in the field is that
// player, whichever entry is highlighted; a double-click is the entry
// clicked; a name too long is never cut to another player's.
TEST(WelcomeStart, TypedNameHighlightedEntryAndEnterOrDoubleClick) {
  enum class TWay { Enter, DoubleClick };
  const QString tooLong = "Der Name darf höchstens 12 Zeichen lang sein.";
  struct TCase {
    const char* Typed;
    const char* Highlighted;
    TWay Way;
    const char* Started;  // "": nobody, the dialog stays open
    QString Message;
  };
  const QString schmidt = "Herr Schmidt", mueller = "Frau Müller";
  const char* const longName = "Herr Schmidt-Neumann";  // cut, it is Herr Schmidt
  const TWay enter = TWay::Enter, dbl = TWay::DoubleClick;
  // On Enter, a typed name wins over the highlight: it is matched without regard to case, or
  // created if new. On double-click, the clicked entry wins over anything typed. A name over 12
  // characters blocks both ways with the message.
  const TCase cases[] = {
      {"", "Frau Müller", enter, "Frau Müller", ""},
      {"", "Herr Schmidt", enter, "Herr Schmidt", ""},
      {"Cleo", "Frau Müller", enter, "Cleo", ""},
      {"Cleo", "Herr Schmidt", enter, "Cleo", ""},
      {"frau MÜLLER", "Frau Müller", enter, "Frau Müller", ""},
      {"frau MÜLLER", "Herr Schmidt", enter, "Frau Müller", ""},
      {longName, "Frau Müller", enter, "", tooLong},
      {longName, "Herr Schmidt", enter, "", tooLong},
      {"", "Frau Müller", dbl, "Frau Müller", ""},
      {"", "Herr Schmidt", dbl, "Herr Schmidt", ""},
      {"Cleo", "Frau Müller", dbl, "Frau Müller", ""},
      {"Cleo", "Herr Schmidt", dbl, "Herr Schmidt", ""},
      {"frau MÜLLER", "Frau Müller", dbl, "Frau Müller", ""},
      {"frau MÜLLER", "Herr Schmidt", dbl, "Herr Schmidt", ""},
      {longName, "Frau Müller", dbl, "", tooLong},
      {longName, "Herr Schmidt", dbl, "", tooLong},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string("typed '") + c.Typed + "', highlighted " + c.Highlighted +
                 (c.Way == enter ? ", Enter" : ", double-click"));
    // Each row gets its own folder and a real dialog. TBoxAnswerer answers the real boxes and
    // collects their texts.
    test::TTempFolder folder;
    TUserManager users(folder.Path());
    users.SaveUser(schmidt.toStdString());
    users.SaveUser(mueller.toStdString());
    TFormWelcome d;  // the real one, message boxes and all
    d.SetUserManager(&users);
    d.show();
    d.activateWindow();
    // Waits for activation so that clicks and keys reach the dialog.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    QWidget* list = d.ListBoxUsers->viewport();
    const QList<QListWidgetItem*> found = d.ListBoxUsers->findItems(c.Highlighted, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    // Both points are centres in the receiving widget's own coordinates.
    const QPoint entry = d.ListBoxUsers->visualItemRect(found[0]).center();
    const QPoint field = d.EditNewUser->rect().center();
    test::TBoxAnswerer boxes;
    if (c.Way == enter) {
      // The entry is clicked first and the field afterwards, so Enter goes to whatever holds the
      // focus last: the field, when something was typed.
      QTest::mouseClick(list, Qt::LeftButton, {}, entry);
      if (*c.Typed) {
        QTest::mouseClick(d.EditNewUser, Qt::LeftButton, {}, field);
        QTest::keyClicks(d.EditNewUser, QString::fromUtf8(c.Typed));
      }
      ASSERT_NE(QApplication::focusWidget(), nullptr);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    } else {
      // The name is typed first and the list clicked afterwards, so the double-click is the last
      // act.
      QTest::mouseClick(d.EditNewUser, Qt::LeftButton, {}, field);
      QTest::keyClicks(d.EditNewUser, QString::fromUtf8(c.Typed));
      // A double click arrives after the press of its first click.
      QTest::mousePress(list, Qt::LeftButton, {}, entry);
      QTest::mouseRelease(list, Qt::LeftButton, {}, entry);
      QTest::mouseDClick(list, Qt::LeftButton, {}, entry);
    }
    // An empty Started means the dialog is still open, rejected, and nothing is selected.
    EXPECT_EQ(d.result(), *c.Started ? QDialog::Accepted : QDialog::Rejected);
    EXPECT_EQ(d.SelectedUser(), c.Started);
    EXPECT_EQ(d.isVisible(), !*c.Started);
    EXPECT_EQ(boxes.Texts, c.Message.isEmpty() ? QStringList() : QStringList{c.Message});
    // A new name is created on either way; nothing else is, nor cut.
    std::vector<std::string> players = {"Frau Müller", "Herr Schmidt"};
    // A new name sorts first.
    if (std::string(c.Typed) == "Cleo") players.insert(players.begin(), "Cleo");
    EXPECT_EQ(users.GetUsers(), players);
    if (!*c.Started) EXPECT_EQ(d.EditNewUser->text(), longName);  // left to be corrected
  }
}

TEST_F(Welcome, NewPlayerButtonChecksTheName) {
  TTestWelcome& d = Open({"Anna"});
  // A blank name and a duplicate in another case each give a message and leave the field as typed.
  d.EditNewUser->setText("  ");
  d.ButtonNewUser->click();
  d.EditNewUser->setText("aNNa");
  d.ButtonNewUser->click();
  EXPECT_EQ(d.Messages, (QStringList{"Bitte zuerst einen Namen eintragen.",
                                     "Diesen Spieler gibt es bereits."}));
  EXPECT_EQ(d.EditNewUser->text(), "aNNa");
  d.EditNewUser->setText(" Bert ");
  // The blanks are trimmed. The new player becomes the selection and the field is cleared, but the
  // dialog stays open.
  d.ButtonNewUser->click();
  EXPECT_EQ(Listed(), (QStringList{"Anna", "Bert"}));
  EXPECT_EQ(Selected(), "Bert");
  EXPECT_TRUE(d.EditNewUser->text().isEmpty());
  EXPECT_EQ(d.result(), QDialog::Rejected);  // still open, nothing chosen
  EXPECT_TRUE(d.isVisible());
  // A long name is neither cut nor stored; it stays to be corrected.
  d.EditNewUser->setText("Herr Schmidt-Neumann");
  d.ButtonNewUser->click();
  EXPECT_EQ(d.Messages.last(), "Der Name darf höchstens 12 Zeichen lang sein.");
  EXPECT_EQ(d.EditNewUser->text(), "Herr Schmidt-Neumann");
  EXPECT_EQ(Listed(), (QStringList{"Anna", "Bert"}));
}

TEST_F(Welcome, DeletingAsksAndReselects) {
  TTestWelcome& d = Open({"Anna", "Bert", "Cleo"}, "Cleo");
  // Row 1 is the middle entry in sorted order.
  d.ListBoxUsers->setCurrentRow(1);
  // A No answer keeps all three players, which the listing below confirms.
  d.AnswerYes = false;
  d.ButtonDeleteUser->click();
  EXPECT_EQ(d.Messages.last(), "Spieler \"Bert\" mit allen Fortschritten löschen?");
  EXPECT_EQ(Listed().size(), 3);
  d.AnswerYes = true;
  d.ButtonDeleteUser->click();
  EXPECT_EQ(Listed(), (QStringList{"Anna", "Cleo"}));
  EXPECT_EQ(Selected(), "Cleo");  // the recorded last player again
  d.ButtonDeleteUser->click();    // Cleo herself: the record goes with her
  EXPECT_EQ(FUsers.LastUser(), "");
  // With no recorded last player left, the first remaining entry is taken.
  EXPECT_EQ(Selected(), "Anna");
  d.ButtonDeleteUser->click();
  EXPECT_TRUE(Listed().isEmpty());
  // An empty list disables deletion, and starting without a name gives the hint.
  EXPECT_FALSE(d.ButtonDeleteUser->isEnabled());
  d.ButtonStart->click();
  EXPECT_EQ(d.Messages.last(), "Bitte einen Spieler auswählen oder einen neuen anlegen.");
  EXPECT_TRUE(d.isVisible());
}

TEST_F(Welcome, EnterOnTheDeleteQuestionKeepsThePlayer) {
  TTestWelcome& d = Open({"Anna", "Bert"});
  d.RealQuestion = true;
  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
  // With zero delay, the lambda runs once the box's own event loop is running, so it finds the box
  // as the active modal widget.
  QTimer::singleShot(0, [&defaultButton] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    // Read before Enter, so the default button can be compared after the box closes.
    defaultButton = box->standardButton(box->defaultButton());
    QTest::keyClick(box, Qt::Key_Return);
  });
  d.ButtonDeleteUser->click();
  // Enter takes that default, so nothing is deleted.
  EXPECT_EQ(defaultButton, QMessageBox::No);
  EXPECT_EQ(Listed(), (QStringList{"Anna", "Bert"}));
  EXPECT_TRUE(FUsers.UserExists("Anna"));
}

TEST_F(Welcome, DoubleClickChoosesTheEntryUnderItOrTheSelection) {
  struct TCase {
    const char* Name;
    int FirstRow;   // the entry the first click lands on
    int SecondRow;  // the entry of the second click; -1: below the entries
    std::string Chosen;
  };
  // When the second click lands on an entry, that entry decides. Below the entries, the entry
  // selected by the first click is used.
  const std::vector<TCase> cases = {
      {"same entry twice", 0, 0, "Anna"},
      {"second click on another entry", 0, 1, "Bert"},
      {"second click below the entries", 1, -1, "Bert"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTestWelcome& d = Open({"Anna", "Bert"});
    QWidget* view = d.ListBoxUsers->viewport();
    const auto centre = [&](int ARow) {
      return d.ListBoxUsers->visualItemRect(d.ListBoxUsers->item(ARow)).center();
    };
    const QRect last = d.ListBoxUsers->visualItemRect(d.ListBoxUsers->item(1));
    // Three rows' heights below the last entry hits no entry, and the assertion keeps the point
    // inside the viewport.
    const QPoint second = c.SecondRow < 0 ? QPoint(last.center().x(), last.bottom() + 3 * last.height())
                                          : centre(c.SecondRow);
    ASSERT_LT(second.y(), view->height());
    QTest::mousePress(view, Qt::LeftButton, {}, centre(c.FirstRow));
    QTest::mouseRelease(view, Qt::LeftButton, {}, centre(c.FirstRow));
    QTest::mouseDClick(view, Qt::LeftButton, {}, second);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.SelectedUser(), c.Chosen);
    EXPECT_TRUE(d.Messages.isEmpty());
  }
}

TEST_F(Welcome, HiddenCompanionNameLeavesNothingSelected) {
  TTestWelcome& d = Open({"Anna"});
  // A name ending in _Solved is stored but never listed, as a companion would not be. Nothing can
  // be selected, so starting ends with the hint.
  d.EditNewUser->setText("Max_Solved");
  d.ButtonStart->click();
  EXPECT_TRUE(FUsers.UserExists("Max_Solved"));
  EXPECT_EQ(Listed(), QStringList{"Anna"});
  EXPECT_EQ(d.Messages, QStringList{"Bitte einen Spieler auswählen oder einen neuen anlegen."});
  EXPECT_TRUE(d.SelectedUser().empty());
}

TEST_F(Welcome, EscQuitAndCloseBoxCancel) {
  // Way 0 is Esc, 1 the quit button, 2 closing the window; each must reject.
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    TTestWelcome& d = Open({"Anna"});
    d.EditNewUser->setText("Bert");
    // The player created before cancelling must survive the cancel.
    d.ButtonNewUser->click();
    if (way == 0) QTest::keyClick(&d, Qt::Key_Escape);
    if (way == 1) d.ButtonQuit->click();
    if (way == 2) d.close();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(d.SelectedUser().empty());
    EXPECT_TRUE(FUsers.UserExists("Bert"));  // created before, stays
  }
}

TEST(WelcomeStore, RefusedWriteIsShownAndTheDialogStays) {
  // No folder can be made under /proc, so the first write fails, and its message names the path.
  TUserManager users("/proc/kometora-no-such-folder/");
  TTestWelcome d;
  d.SetUserManager(&users);
  d.show();
  d.EditNewUser->setText("Anna");
  d.ButtonStart->click();
  // Exactly one box: the error, with no follow-up hint.
  ASSERT_EQ(d.Messages.size(), 1);
  EXPECT_TRUE(d.Messages[0].startsWith("error: In /proc/kometora-no-such-folder/"));
  EXPECT_TRUE(d.isVisible());
  EXPECT_TRUE(d.SelectedUser().empty());
}

}  // namespace
}  // namespace kometora
