// "Übersicht" through its widgets: a ward with odd files among the players,
// the table sorted by a click on a column's header, filtered as one types,
// a double click that opens a player, the export, and the progress bar that
// shows only when reading takes long.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <map>
#include <stdexcept>
#include <thread>

#include "progress/UOverviewExport.h"
#include "progressview/UOverviewModel.h"
#include "progressview/UOverviewWindow.h"
#include "ward_fixture.h"

namespace kometora {
namespace {

using test::WardToday;
using Row = std::vector<QString>;

const std::vector<std::string> Players = {"Anna", "Bert", "Cora", "Leer", "Kaputt", "Fehlt", "Eva"};

// Anna trained 3 and 40 days ago and took two tests; Bert and Eva trained
// on days whose text sorts otherwise than the dates; Cora only took a test;
// Leer's protocol is empty, Kaputt's broken, Fehlt has no files at all.
class OverviewWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FWard.Runs("Anna", {{40, false, 600, true, 300, 10, 30, 100}, {3, true, 900, true, 900, 2, 50, 100}});
    FWard.TestLines("Anna", {test::TestText(2026, 9, 1, -0.5, 10, 30),
                             test::TestText(2026, 12, 1, 0.1, 30, 31)});
    FWard.Runs("Bert", {{27, false, 1200, false, 100, 5, 5, 100}});
    FWard.Runs("Eva", {{12, true, 60, true, 50, 0, 10, 100}});
    FWard.TestLines("Cora", {test::TestText(2026, 12, 10, -0.25, 20, 30)});
    test::WriteFile(FWard.Data() + "Protokolle/Leer.csv", "");
    test::WriteFile(FWard.Data() + "Protokolle/Kaputt.csv", "\xFF\xFE;;\r\n32.13.2026;10:00\r\n");
  }

  std::unique_ptr<TFormOverview> Open(TOverviewContext AContext = {}) {
    AContext.DataFolder = FWard.Data();
    AContext.Players = Players;
    AContext.Today = WardToday;
    auto form = std::make_unique<TFormOverview>(std::move(AContext));
    form->resize(1100, 500);
    form->show();
    return form;
  }
  static void WaitForRows(const TFormOverview& AForm) {
    QTRY_VERIFY_WITH_TIMEOUT(!AForm.Reading() && AForm.ButtonExport->isEnabled(), 10000);
  }
  static Row Shown(const TFormOverview& AForm, int ARow) {
    Row cells;
    const QAbstractItemModel& model = *AForm.Table->model();
    for (int c = 0; c < model.columnCount(); ++c) cells.push_back(model.index(ARow, c).data().toString());
    return cells;
  }
  static QStringList Names(const TFormOverview& AForm) {
    QStringList names;
    for (int r = 0; r < AForm.Table->model()->rowCount(); ++r) names << Shown(AForm, r)[0];
    return names;
  }
  static void ClickHeader(TFormOverview& AForm, int AColumn) {
    QHeaderView* header = AForm.Table->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(AColumn) + 4, header->height() / 2));
  }

  test::TWard FWard;
};

// "—" only where a file cannot be read; a player who never trained or was
// never tested reads "nie", with no test figures.
TEST_F(OverviewWindowTest, EveryPlayerHasARowWithDashesWhereTheFilesGiveNothing) {
  const auto form = Open();
  WaitForRows(*form);
  const std::map<QString, Row> expected = {
      {"Anna", {"Anna", "rechts", "14.12.2026", "15", "15", "2", "01.12.2026", "61", "+0,100",
                "+0,600", "—"}},
      {"Bert", {"Bert", "links", "20.11.2026", "0", "20", "1", "nie", "", "", "", ""}},
      {"Cora", {"Cora", "—", "nie", "0", "0", "0", "10.12.2026", "50", "-0,250", "—", "—"}},
      {"Leer", {"Leer", "—", "nie", "0", "0", "0", "nie", "", "", "", ""}},
      {"Kaputt", {"Kaputt", "—", "—", "—", "—", "—", "nie", "", "", "", ""}},
      {"Fehlt", {"Fehlt", "—", "nie", "0", "0", "0", "nie", "", "", "", ""}},
      {"Eva", {"Eva", "rechts", "05.12.2026", "0", "1", "1", "nie", "", "", "", ""}}};
  ASSERT_EQ(form->Table->model()->rowCount(), int(expected.size()));
  for (int r = 0; r < form->Table->model()->rowCount(); ++r) {
    const Row shown = Shown(*form, r);
    EXPECT_EQ(shown, expected.at(shown[0])) << shown[0].toStdString();
  }
  EXPECT_EQ(form->LabelStatus->text(), "7 Spieler");
  // KOMETORA_KEEP_PICTURE=FILE keeps the window as a picture.
  if (const QString keep = qEnvironmentVariable("KOMETORA_KEEP_PICTURE"); !keep.isEmpty())
    form->grab().save(keep);
}

TEST_F(OverviewWindowTest, AClickOnAHeaderSortsByThatColumnEmptyCellsFirst) {
  const auto form = Open();
  WaitForRows(*form);
  EXPECT_EQ(Names(*form), QStringList({"Anna", "Bert", "Cora", "Eva", "Fehlt", "Kaputt", "Leer"}));
  const struct {
    int Column;
    QStringList Ascending;  // the players with a figure in the column, in order
  } cases[] = {
      {2, {"Bert", "Eva", "Anna"}},  // by date, not by the text "05.12." < "14.12." < "20.11."
      {4, {"Eva", "Anna", "Bert"}},
      {8, {"Cora", "Anna"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Column);
    ClickHeader(*form, c.Column);
    if (form->Table->horizontalHeader()->sortIndicatorOrder() == Qt::DescendingOrder)
      ClickHeader(*form, c.Column);
    const QStringList names = Names(*form);
    EXPECT_EQ(names.mid(names.size() - c.Ascending.size()), c.Ascending);
    ClickHeader(*form, c.Column);
    QStringList descending = c.Ascending;
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(Names(*form).mid(0, descending.size()), descending);
  }
}

TEST_F(OverviewWindowTest, TypingFiltersByNameInAnyCase) {
  const auto form = Open();
  WaitForRows(*form);
  QTest::keyClicks(form->EditFilter, "A");
  EXPECT_EQ(Names(*form), QStringList({"Anna", "Cora", "Eva", "Kaputt"}));
  QTest::keyClicks(form->EditFilter, "n");
  EXPECT_EQ(Names(*form), QStringList({"Anna"}));
  QTest::keyClick(form->EditFilter, Qt::Key_Backspace);
  QTest::keyClick(form->EditFilter, Qt::Key_Backspace);
  EXPECT_EQ(form->Table->model()->rowCount(), 7);
}

TEST_F(OverviewWindowTest, ADoubleClickOrEnterOpensThePlayerOfThatRow) {
  std::vector<std::string> opened;
  TOverviewContext context;
  context.OpenPlayer = [&opened](const std::string& APlayer) { opened.push_back(APlayer); };
  const auto form = Open(std::move(context));
  WaitForRows(*form);
  ClickHeader(*form, 8);  // Cora and Anna last, whatever the order of the rows in the files
  QTest::keyClicks(form->EditFilter, "o");  // Cora alone
  ASSERT_EQ(Names(*form), QStringList({"Cora"}));
  const QRect cell = form->Table->visualRect(form->Table->model()->index(0, 2));
  // A double click is a press and release, then a second press as a double click.
  QTest::mouseClick(form->Table->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(form->Table->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(opened, std::vector<std::string>({"Cora"}));
  // Enter on the row with the focus does the same, for the keyboard.
  QTest::keyClick(form->Table, Qt::Key_Return);
  EXPECT_EQ(opened, std::vector<std::string>({"Cora", "Cora"}));
}

// Enter used to reach the window's "Schließen" after opening a player, so
// the overview closed behind the course; each player here is opened as the
// course is, in a dialog of its own, and left with Esc.
TEST_F(OverviewWindowTest, TheKeyboardAloneFiltersSortsAndOpensAPlayer) {
  std::vector<std::string> opened;
  TOverviewContext context;
  TFormOverview* overview = nullptr;
  context.OpenPlayer = [&](const std::string& APlayer) {
    QDialog course(overview);
    QTimer::singleShot(0, &course, [&course] { QTest::keyClick(&course, Qt::Key_Escape); });
    course.exec();
    opened.push_back(APlayer);
  };
  const auto form = Open(std::move(context));
  overview = form.get();
  WaitForRows(*form);
  QTest::keyClicks(form->EditFilter, "o");  // Cora alone: Enter opens her
  EXPECT_EQ(form->LabelStatus->text(), "1 von 7 Spielern");
  QTest::keyClick(form->EditFilter, Qt::Key_Return);
  EXPECT_EQ(opened, std::vector<std::string>({"Cora"}));
  ASSERT_TRUE(form->isVisible());

  form->EditFilter->clear();
  QTest::keyClicks(form->EditFilter, "a");  // four left, none chosen: Enter opens none
  QTest::keyClick(form->EditFilter, Qt::Key_Return);
  EXPECT_EQ(opened.size(), 1u);
  QTest::keyClick(form->ComboSort, Qt::Key_Down);  // by side: Anna, Eva ("rechts"), then empty
  QTest::keyClick(form->CheckDescending, Qt::Key_Space);
  EXPECT_EQ(Names(*form), QStringList({"Anna", "Eva", "Cora", "Kaputt"}));
  EXPECT_EQ(form->Table->horizontalHeader()->sortIndicatorSection(), 1);
  QTest::keyClick(form->EditFilter, Qt::Key_Tab);  // the rows follow the name
  EXPECT_EQ(form->focusWidget(), form->Table);
  form->EditFilter->setFocus();
  QTest::keyClick(form->EditFilter, Qt::Key_Down);  // into the table, on its first row
  EXPECT_EQ(form->focusWidget(), form->Table);
  QTest::keyClick(form->Table, Qt::Key_Down);
  QTest::keyClick(form->Table, Qt::Key_Return);
  EXPECT_EQ(opened, std::vector<std::string>({"Cora", "Eva"}));
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->LabelStatus->text(), "4 von 7 Spielern");
}

TEST_F(OverviewWindowTest, ExportWritesEveryRowAsTheCsvOfTheOverview) {
  const std::string file = FWard.Data() + "Übersicht.csv";
  TOverviewContext context;
  context.ExportFile = [&file] { return QString::fromStdString(file); };
  const auto form = Open(std::move(context));
  WaitForRows(*form);
  QTest::keyClicks(form->EditFilter, "Anna");  // the file holds all, whatever is filtered
  QTest::mouseClick(form->ButtonExport, Qt::LeftButton);
  const std::string written = test::ReadFile(file);
  EXPECT_EQ(written, OverviewCsv(ReadOverview(FWard.Data(), Players, WardToday)));
  // The window says where the file went.
  EXPECT_TRUE(form->LabelStatus->text().endsWith(
      QStringLiteral("Exportiert nach ") + QDir::toNativeSeparators(QString::fromStdString(file))));
  EXPECT_NE(written.find("\r\nFehlt;—;—;0;0;0;—;—;—;—;—\r\n"), std::string::npos);
}

// Counts how often a widget was shown.
class TShowCounter : public QObject {
 public:
  int Shows = 0;
  bool eventFilter(QObject*, QEvent* AEvent) override {
    Shows += AEvent->type() == QEvent::Show;
    return false;
  }
};

// A reading that fails as a whole ends neither its worker nor the program:
// every player shows, as one whose files cannot be read.
TEST_F(OverviewWindowTest, AReadingThatFailsShowsEveryPlayerAsUnreadable) {
  TOverviewContext context;
  context.Read = [](const TRowsRead&) -> std::vector<TOverviewRow> {
    throw std::overflow_error("minutes");
  };
  const auto form = Open(std::move(context));
  WaitForRows(*form);
  EXPECT_EQ(Names(*form), QStringList({"Anna", "Bert", "Cora", "Eva", "Fehlt", "Kaputt", "Leer"}));
  for (int r = 0; r < form->Table->model()->rowCount(); ++r)
    EXPECT_EQ(Shown(*form, r), Row({Shown(*form, r)[0], "—", "—", "—", "—", "—", "—", "—", "—",
                                    "—", "—"}));
}

TEST_F(OverviewWindowTest, TheProgressBarShowsOnlyWhenReadingTakesLong) {
  for (const bool slow : {false, true}) {
    SCOPED_TRACE(slow ? "slow" : "fast");
    std::atomic<bool> release{!slow};
    TOverviewContext context;
    context.Read = [&release](const TRowsRead& AOnRow) {
      AOnRow(3);
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      TOverviewRow row;
      row.Name = "X";
      return std::vector<TOverviewRow>(7, row);
    };
    TShowCounter counter;
    const auto form = Open(std::move(context));
    form->BarReading->installEventFilter(&counter);
    // A timer as long as the window's own, started after it, fires after it.
    bool quietOver = false;
    QTimer::singleShot(TFormOverview::QuietReadingMs, [&quietOver] { quietOver = true; });
    ASSERT_TRUE(QTest::qWaitFor([&quietOver] { return quietOver; }, 10000));
    EXPECT_EQ(form->BarReading->isVisible(), slow);
    if (slow) {
      EXPECT_EQ(form->BarReading->value(), 3);
      EXPECT_EQ(form->BarReading->maximum(), 7);
      QTest::keyClicks(form->EditFilter, "x");  // the window answers while it reads
      EXPECT_EQ(form->EditFilter->text(), "x");
    }
    release = true;
    WaitForRows(*form);
    EXPECT_FALSE(form->BarReading->isVisible());
    EXPECT_EQ(counter.Shows, slow ? 1 : 0);
    EXPECT_EQ(form->Table->model()->rowCount(), 7);
  }
}

}  // namespace
}  // namespace kometora
