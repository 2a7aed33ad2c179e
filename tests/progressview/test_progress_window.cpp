// "Fortschritt": the period chosen in the window, every panel inside its box
// on the screens of a laptop and of 4K at scale 1 and 1.5 and on the
// report's pages, and the report printed to PDF.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QScreen>
#include <QTest>

#include <filesystem>

#include "run_tool.h"
#include "progressview/UBarChart.h"
#include "searchtestview/UChartColours.h"
#include "platform/UTextFit.h"
#include "progressview/UDateChart.h"
#include "progressview/UProgressCharts.h"
#include "progressview/UProgressReport.h"
#include "progressview/UProgressView.h"
#include "progressview/UProgressWindow.h"
#include "progressview/UTestList.h"
#include "progressview/UTestTable.h"
#include "progress/UOverview.h"
#include "panel_ink.h"
#include "ward_fixture.h"

namespace kometora {
namespace {

using test::WardToday;

// Anna: runs 3, 10, 40 and 100 days ago (one aborted, one for the right
// side), a screen test 60 days ago and one 5 days ago, a paper test
// yesterday (its sheet is never the latest: the clicks are the therapist's).
class ProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FWard.Runs("Anna", {{100, false, 600, true, 300, 10, 30, 80},
                        {40, false, 600, true, 500, 8, 40, 100},
                        {10, true, 300, false, 200, 5, 15, 100},
                        {3, false, 900, true, 1200, 3, 60, 120}});
    FWard.StoredTest("Anna", 60, 8, 30);
    FWard.StoredTest("Anna", 5, 25, 31);
    FWard.StoredTest("Anna", 1, 30, 32, TTestKind::tkPaper);
  }
  TProgressContext Context(const std::string& APlayer = "Anna") {
    return {FWard.Data(), Assets(), APlayer, WardToday, {}};
  }
  static std::string Assets() { return std::string(KOMETORA_TEST_ASSETS) + "/"; }

  test::TWard FWard;
  const TSymbolImages FImages{Assets()};
};

TEST_F(ProgressTest, ThePeriodChosenAtTheTopDecidesWhatIsShown) {
  TFormProgress form(Context());
  EXPECT_EQ(form.ComboPeriod->currentText(), "Letzte 4 Wochen");
  EXPECT_EQ(form.Course().Performance.size(), 2u);
  ASSERT_EQ(form.Course().Tests.size(), 2u);
  ASSERT_TRUE(form.Course().Sheets.First);
  EXPECT_EQ(MarkedTargets(form.Course().Sheets.First->Record.Clicks).size(), 56u);
  EXPECT_FALSE(form.Course().Sheets.Latest) << "one screen test has no first against last";
  QTest::keyClick(form.ComboPeriod, Qt::Key_Down);
  QTest::keyClick(form.ComboPeriod, Qt::Key_Down);
  EXPECT_EQ(form.ComboPeriod->currentText(), "Alles");
  const TProgressCourse& all = form.Course();
  EXPECT_EQ(all.Performance.size(), 4u);
  ASSERT_EQ(all.Tests.size(), 3u);
  ASSERT_TRUE(all.Sheets.First && all.Sheets.Latest);
  EXPECT_EQ(MarkedTargets(all.Sheets.First->Record.Clicks).size(), 38u);
  EXPECT_EQ(MarkedTargets(all.Sheets.Latest->Record.Clicks).size(), 56u);
  EXPECT_EQ(all.FirstDay, DayNumber(WardToday) - 100);
  EXPECT_EQ(all.LastDay, DayNumber(WardToday) - 1);  // the player's last day, not today
  EXPECT_EQ(form.PageData().Course.Period, TPeriod::peEverything);
  // The aborted run is pale, and every run brings its tempo along.
  const TDateChart avoid = AvoidChart(all);
  ASSERT_EQ(avoid.Points.size(), 4u);
  EXPECT_TRUE(avoid.Points[2].Pale);
  EXPECT_DOUBLE_EQ(avoid.Points[2].Value, 15.0 / 20.0);
  EXPECT_EQ(avoid.Faint.size(), 4u);
}

// The window reads the player's files once: with them gone, every period
// still shows what was read, down to the sheets; only "Reread" sees the loss.
TEST_F(ProgressTest, AChangeOfPeriodOnlyFiltersWhatWasRead) {
  TFormProgress form(Context());
  std::filesystem::remove_all(test::U8Path(FWard.Data() + "Protokolle"));
  std::filesystem::remove_all(test::U8Path(FWard.Data() + "Suchtests"));
  for (const TPeriod period : {TPeriod::peEverything, TPeriod::peThreeMonths}) {
    form.SetPeriod(period);
    EXPECT_EQ(form.Course().Tests.size(), 3u);
    ASSERT_TRUE(form.Course().Sheets.First && form.Course().Sheets.Latest);
    EXPECT_EQ(MarkedTargets(form.Course().Sheets.First->Record.Clicks).size(), 38u);
  }
  EXPECT_EQ(form.Course().Performance.size(), 3u);
  form.Reread();
  EXPECT_TRUE(form.Course().Tests.empty());
  EXPECT_TRUE(form.Course().Performance.empty());
  EXPECT_FALSE(form.Course().Sheets.First);
}

// Every panel on the screens the window meets and on the report's pages,
// with a course full of data, with more tests than a table holds, and with
// an empty one.
TEST_F(ProgressTest, EveryPanelDrawsInsideItsBoxOnScreensAndPages) {
  TFormProgress anna(Context());
  anna.SetPeriod(TPeriod::peEverything);
  std::vector<std::string> weekly;
  for (int week = 0; week < 40; ++week) {
    const TDateTime day = DateOfDay(DayNumber(WardToday) - 7 * week);
    weekly.push_back(test::TestText(day.Year, day.Month, day.Day, -0.02 * week, 32 - week % 20, 32));
  }
  // The latest discarded: its line in the table spans the figures' columns.
  weekly[0].insert(weekly[0].size() - 2, ";ja;17.12.2026 10:05:00;aus Versehen gestartet");
  FWard.TestLines("Viele", weekly);
  // Forty weeks of runs, three on some days: every week's note over its bar.
  std::vector<test::TWard::TRun> runs;
  for (int week = 0; week < 40; ++week)
    for (int k = 0; k < (week % 5 == 0 ? 3 : 1); ++k)
      runs.push_back({7 * week, week % 2 == 0, 600 + 60 * k, k != 1, 100 * (k + 1), 2, 10, 100});
  FWard.Runs("Viele", runs);
  TFormProgress many(Context("Viele"));
  many.SetPeriod(TPeriod::peEverything);
  ASSERT_EQ(many.Course().Tests.size(), 40u);
  EXPECT_TRUE(many.Course().Tests.back().Discarded);
  TFormProgress nobody(Context("Niemand"));
  std::vector<std::pair<std::string, TProgressLayout>> layouts;
  for (const QSize screen : {QSize(1366, 768), QSize(3840, 2160)})
    for (const double scale : {1.0, 1.5})
      layouts.emplace_back(std::to_string(screen.width()) + " at " + std::to_string(scale),
                           LayoutProgressScreen(QRectF(10, 10, screen.width() / scale - 40,
                                                       screen.height() / scale * 0.85)));
  const QRectF a4(0, 0, 718, 1047);  // an A4 page at 96 dpi within its margins
  for (const TProgressLayout& page : LayoutProgressReport(a4)) layouts.emplace_back("A4", page);
  for (const auto& [where, layout] : layouts)
    for (const TFormProgress* form : {&anna, &many, &nobody})
      for (const TPanel& panel : layout.Panels) {
        SCOPED_TRACE(where + " panel " + std::to_string(int(panel.Kind)));
        EXPECT_EQ(test::InkOutside(panel, layout.Font, form->PageData(), FImages), 0);
        EXPECT_GT(test::InkInside(panel, layout.Font, form->PageData(), FImages), 0);
      }
}

// A 22-second run's rate would set the axis and flatten all the others.
TEST_F(ProgressTest, ARunUnderAMinuteLeavesTheRateAxisToTheOthers) {
  FWard.Runs("Kurz", {{2, false, 22, false, 55, 0, 0, 100},
                      {2, false, 600, true, 200, 1, 10, 100},
                      {1, false, 900, true, 300, 1, 10, 100}});
  TFormProgress form(Context("Kurz"));
  const TDateChart points = PointsChart(form.Course());
  ASSERT_EQ(points.Points.size(), 2u);
  EXPECT_DOUBLE_EQ(points.Ticks.back().Value, 20);  // 200 in 10 min, 300 in 15 min
  EXPECT_TRUE(points.Legend.contains("Nicht gezeigt: 1 Durchgang unter einer Minute."))
      << points.Legend.toStdString();
  const TBarChart found = FoundChart(form.Course());
  EXPECT_EQ(found.Top, 32);  // every comet of a side
}

// The runs' counts stand over every bar, as the legend says: smaller or
// upright where the weeks are many, never left out.
TEST(BarChart, EveryBarCarriesItsNoteOnWideAndNarrowCharts) {
  const QRgb left = ChartColours.Left, right = ChartColours.Right;
  for (const int groups : {4, 40}) {
    SCOPED_TRACE(groups);
    TBarChart chart{"Minuten", {}, TBarMode::bmStacked, left, right, "Legende"};
    for (int k = 0; k < groups; ++k)
      chart.Groups.push_back({QString::number(k), 10.0 + k % 3, 5, QStringLiteral("%1/1").arg(k + 10)});
    QImage image(600, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      DrawBarChart(painter, QRectF(0, 0, 600, 300), chart, TextFont(13));
    }
    const auto colour = [&image](int AX, int AY) { return image.pixel(AX, AY) & 0xFFFFFF; };
    int row = image.height() - 1;  // just above the axis: the bars' feet
    while (row > 0 && [&] {
      for (int x = 0; x < image.width(); ++x)
        if (colour(x, row) == left) return false;
      return true;
    }()) --row;
    std::vector<std::pair<int, int>> bars;  // first and last column
    for (int x = 0; x < image.width(); ++x)
      if (colour(x, row) == left && (bars.empty() || bars.back().second != x - 1)) bars.push_back({x, x});
      else if (colour(x, row) == left) bars.back().second = x;
    ASSERT_EQ(int(bars.size()), groups);
    const int slot = (bars.back().first - bars.front().first) / std::max(1, groups - 1) + 1;
    for (const auto& [first, last] : bars) {
      const int centre = (first + last) / 2;
      int top = row;
      while (top > 0 && (colour(centre, top - 1) == left || colour(centre, top - 1) == right)) --top;
      int ink = 0;
      for (int y = std::max(0, top - 40); y < top; ++y)
        for (int x = std::max(0, centre - slot / 2); x < std::min(image.width(), centre + slot / 2); ++x)
          ink += qGray(image.pixel(x, y)) < 0x90;
      EXPECT_GT(ink, 5) << "no note over the bar at x " << centre;
    }
  }
}

// Three runs of one day with the same value are three dots, not one.
TEST(DateChart, TheValuesOfOneDayLieSideBySide) {
  TDateChart chart;
  chart.Title = "Punkte";
  chart.Ticks = {{0, "0"}, {100, "100"}};
  chart.FirstDay = 1000;
  chart.LastDay = 1400;  // a day is less than a pixel wide
  chart.Points = {{1000, 10}, {1200, 50}, {1200, 50}, {1200, 50}, {1400, 90}};
  QImage image(600, 300, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    DrawDateChart(painter, QRectF(0, 0, 600, 300), chart, TextFont(13));
  }
  const auto dark = [&image](int AX, int AY) {  // the dots' own blue, not the line's edges
    const QColor c = image.pixelColor(AX, AY);
    return std::abs(c.red() - 0x10) < 24 && std::abs(c.green() - 0x30) < 24 && c.blue() > 0x90;
  };
  int best = 0;  // dots on the row that crosses the most of them
  for (int y = 0; y < image.height(); ++y) {
    int dots = 0;
    for (int x = 1; x < image.width(); ++x) dots += dark(x, y) && !dark(x - 1, y);
    best = std::max(best, dots);
  }
  EXPECT_GE(best, 3);
}

TEST_F(ProgressTest, PanelsShareTheAreaWithoutOverlapping) {
  for (const TProgressLayout& layout :
       {LayoutProgressScreen(QRectF(10, 10, 1300, 650)), LayoutProgressReport({0, 0, 718, 1047})[0],
        LayoutProgressReport({0, 0, 718, 1047})[1]}) {
    for (std::size_t i = 0; i < layout.Panels.size(); ++i)
      for (std::size_t j = i + 1; j < layout.Panels.size(); ++j)
        EXPECT_FALSE(layout.Panels[i].Box.intersects(layout.Panels[j].Box)) << i << " " << j;
  }
}

// The window on the screen it was started on (the Xvfb runs of ctest give
// it 1366x768 and 4K at scale 1 and 1.5).
TEST_F(ProgressTest, TheWindowIsWholeOnThisScreen) {
  TFormProgress form(Context());
  form.SetPeriod(TPeriod::peEverything);
  form.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
  form.show();
  QCoreApplication::processEvents();
  // KOMETORA_KEEP_PICTURE=FILE keeps the window as a picture (the README's).
  if (const QString keep = qEnvironmentVariable("KOMETORA_KEEP_PICTURE"); !keep.isEmpty())
    form.grab().save(keep);
  const TProgressLayout& layout = form.View->Layout();
  ASSERT_EQ(layout.Panels.size(), 6u);
  for (const TPanel& panel : layout.Panels) {
    EXPECT_TRUE(QRectF(form.View->rect()).contains(panel.Box));
    EXPECT_EQ(test::InkOutside(panel, layout.Font, form.PageData(), FImages), 0);
  }
  for (const QPushButton* button : {form.ButtonTests, form.ButtonPrint, form.ButtonClose}) {
    EXPECT_TRUE(form.rect().contains(button->geometry()));
    EXPECT_LE(button->fontMetrics().horizontalAdvance(QString(button->text()).remove(u'&')),
              button->width());
  }
}

// The list of "Suchtests", driven by its keys: the first test of the
// course discarded leaves the course, the sheets and the overview's change,
// stays in the report's table with its reason, and comes back restored.
TEST_F(ProgressTest, ATestDiscardedInTheListLeavesTheCourseUntilRestored) {
  TFormProgress form(Context());
  form.SetPeriod(TPeriod::peEverything);
  ASSERT_EQ(form.Course().TestPoints.size(), 3u);
  const auto ScreenChange = [this] {
    return OverviewRow("Anna", ReadPlayerProgress(FWard.Data(), "Anna"), WardToday).ScreenChange;
  };
  ASSERT_TRUE(ScreenChange());
  TFormTestList list(FWard.Data() + "Suchtests/", "Anna");
  list.DiscardReason = [] { return TDiscardReason::drInterrupted; };
  list.show();
  list.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
  ASSERT_EQ(list.Table->rowCount(), 3);
  EXPECT_EQ(list.Table->item(0, 0)->text(), "16.12.2026") << "the latest first";
  QTest::keyClick(list.Table, Qt::Key_Down);
  QTest::keyClick(list.Table, Qt::Key_Down);
  EXPECT_EQ(list.Table->item(list.Table->currentRow(), 0)->text(), "18.10.2026");
  const auto press = [&](Qt::Key AKey) {
    QTest::keyClick(&list, AKey, Qt::AltModifier);
    EXPECT_TRUE(list.ButtonDiscard->isDown()) << "no button for the key";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !list.ButtonDiscard->isDown(); }));
  };
  press(Qt::Key_V);
  EXPECT_TRUE(list.Changed());
  ASSERT_TRUE(list.Tests()[2].Discarded);
  EXPECT_EQ(list.Tests()[2].Discarded->Reason, TDiscardReason::drInterrupted);
  EXPECT_EQ(list.Table->item(2, 7)->text(), "Verworfen – unterbrochen");
  EXPECT_EQ(list.ButtonDiscard->text(), "&Wiederherstellen");
  form.Reread();
  const TProgressCourse& course = form.Course();
  ASSERT_EQ(course.TestPoints.size(), 2u);
  EXPECT_EQ(course.TestPoints[0].When.Day, 12);
  ASSERT_TRUE(course.Sheets.First);
  EXPECT_EQ(MarkedTargets(course.Sheets.First->Record.Clicks).size(), 56u);
  EXPECT_FALSE(course.Sheets.Latest);
  const auto cells = TestTableCells(course.Tests);
  ASSERT_EQ(cells.size(), 4u);
  EXPECT_EQ(cells[1],
            (std::vector<QString>{"18.10.2026", "Bildschirm", "Verworfen – unterbrochen"}));
  // The printed report names it in its table, in one line with the reason.
  const QString pdf = QString::fromStdString(FWard.Data() + "verworfen.pdf");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  PrintProgressReport(printer, form.PageData(), FImages);
  const QString text = test::RunTool("pdftotext", {"-f", "1", "-l", "1", "-layout", pdf, "-"});
  EXPECT_TRUE(
      text.contains(QRegularExpression("18\\.10\\.2026 +Bildschirm +Verworfen – unterbrochen")))
      << text.toStdString();
  // KOMETORA_KEEP_PAGE=FOLDER keeps the list and the report's page to look at.
  if (const QString keep = qEnvironmentVariable("KOMETORA_KEEP_PAGE"); !keep.isEmpty()) {
    list.grab().save(keep + "/suchtests.png");
    test::RunTool("pdftoppm", {"-r", "100", "-png", "-singlefile", "-f", "1", "-l", "1", pdf,
                               keep + "/bericht-verworfen"});
  }
  // Of the two screen tests one is left: the overview has no change to show.
  EXPECT_FALSE(ScreenChange());
  press(Qt::Key_W);
  EXPECT_FALSE(list.Tests()[2].Discarded);
  EXPECT_EQ(list.Table->item(2, 7)->text(), "");
  form.Reread();
  EXPECT_EQ(form.Course().TestPoints.size(), 3u);
  EXPECT_TRUE(ScreenChange());
}

// ------------------------------------------------------------- printing

using test::RunTool;

int CountNear(const QImage& AImage, QRgb AColour, int ATolerance, const QRect& AArea) {
  int count = 0;
  for (int y = AArea.top(); y <= AArea.bottom(); ++y)
    for (int x = AArea.left(); x <= AArea.right(); ++x) {
      const QRgb c = AImage.pixel(x, y);
      count += std::abs(qRed(c) - qRed(AColour)) <= ATolerance &&
               std::abs(qGreen(c) - qGreen(AColour)) <= ATolerance &&
               std::abs(qBlue(c) - qBlue(AColour)) <= ATolerance;
    }
  return count;
}

constexpr QRgb White = 0xFFFFFF;
constexpr QRgb MissedRing = 0xE03020;  // the sheet's missed targets on paper

TEST_F(ProgressTest, TheReportPrintsTwoA4PagesWithEveryPartOnThem) {
  TFormProgress form(Context());
  form.SetPeriod(TPeriod::peThreeMonths);
  const QString pdf = QString::fromStdString(FWard.Data() + "bericht.pdf");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  PrintProgressReport(printer, form.PageData(), FImages);
  EXPECT_EQ(printer.docName(), "Kometora - Fortschritt von Anna");
  const QString info = RunTool("pdfinfo", {pdf});
  EXPECT_TRUE(info.contains(QRegularExpression("Pages: +2\n"))) << info.toStdString();
  EXPECT_TRUE(info.contains(QRegularExpression("Page size: +595\\S* x 84[12]\\S* pts \\(A4\\)")))
      << info.toStdString();
  const struct { int Page; std::vector<const char*> Texts; } pages[] = {
      {1, {"Therapieverlauf von Anna", "Letzte 3 Monate (18.09.2026 – 17.12.2026)",
           "gedruckt am 17.12.2026", "Suchtests: CoC horizontal", "Richtwert der Papiertests",
           "Suchtests im Zeitraum", "18.10.2026", "12.12.2026", "16.12.2026", "Papier",
           "Suchtests: gefundene Kometen",
           "Erster und letzter Suchtest"}},
      {2, {"Therapieverlauf von Anna", "Trainingsminuten je Kalenderwoche", "KW 45",
           "Asteroiden ausgewichen je Durchgang", "Punkte pro Spielminute"}}};
  for (const auto& page : pages) {
    const QString n = QString::number(page.Page);
    const QString text = RunTool("pdftotext", {"-f", n, "-l", n, "-layout", pdf, "-"});
    for (const char* expected : page.Texts)
      EXPECT_TRUE(text.contains(QString::fromUtf8(expected)))
          << "page " << page.Page << ": " << expected << "\n" << text.toStdString();
    const QString png = pdf + "-" + n;
    RunTool("pdftoppm", {"-r", "100", "-png", "-singlefile", "-f", n, "-l", n, pdf, png});
    const QImage picture(png + ".png");
    ASSERT_FALSE(picture.isNull());
    if (const QString keep = qEnvironmentVariable("KOMETORA_KEEP_PAGE"); !keep.isEmpty())
      picture.save(keep + "/bericht-" + n + ".png");
    // Nothing in the outer 12 mm of the page's 15 mm margin.
    const QRect whole = picture.rect();
    const int edge = int(whole.width() * 12 / 210.0);
    const QRect inner = whole.adjusted(edge, edge, -edge, -edge);
    const int white = CountNear(picture, White, 8, whole) - CountNear(picture, White, 8, inner);
    EXPECT_EQ(white, whole.width() * whole.height() - inner.width() * inner.height());
    // The charts' colours: both sides' bars on each page; the band, the
    // missed targets on the first.
    EXPECT_GT(CountNear(picture, ChartColours.Left, 30, inner), 20) << page.Page;
    EXPECT_GT(CountNear(picture, ChartColours.Right, 30, inner), 20) << page.Page;
    if (page.Page == 1) {
      EXPECT_GT(CountNear(picture, ChartColours.Band, 12, inner), 200);
      EXPECT_GT(CountNear(picture, MissedRing, 40, inner), 20);
    }
  }
}

}  // namespace
}  // namespace kometora
