// The help: every page in the resources with its links whole, the keys it
// names the keys the main window answers, and F1 in each window showing
// that window's page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include <functional>
#include <memory>

#include "searchtestview/UResultFigures.h"
#include "searchtestview/USearchBoard.h"
#include "searchtestview/USearchTestWindow.h"
#include "help/UHelp.h"
#include "mainwindow/UKeyTable.h"
#include "players/UUserManager.h"
#include "progress/UOverviewExport.h"
#include "players/UWelcome.h"
#include "progressview/UOverviewWindow.h"
#include "progressview/UProgressWindow.h"
#include "protocol/UStats.h"
#include "settings/UFormSettings.h"
#include "temp_folder.h"

namespace kometora {
namespace {

using enum THelpPage;
// The eight help pages that every test here walks through.
constexpr THelpPage AllPages[] = {hpMain,       hpWelcome, hpSettings, hpHistory,
                                  hpSearchTest, hpResult,  hpProgress, hpOverview};

// Cutting the three letters "qrc" turns the URL into a resource path for QFile. A missing page
// gives an empty string, which the link check reads as "not found".
QString PageText(const QString& AAddress) {
  QFile file(QString(AAddress).remove(0, 3));  // "qrc:/help/x" is the file ":/help/x"
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

// Each page must be longer than 300 characters and have an h2 heading. Every href is resolved
// under qrc:/help/ and must open a page that is not empty.
TEST(Help, EveryPageIsInTheResourcesAndEveryLinkLeadsToOne) {
  for (const THelpPage page : AllPages) {
    const QString address = HelpAddress(page);
    SCOPED_TRACE(address.toStdString());
    const QString text = PageText(address);
    ASSERT_GT(text.size(), 300);
    EXPECT_TRUE(text.contains("<h2>"));
    const QRegularExpression link(R"re(href="([^"]+)")re");
    for (auto match = link.globalMatch(text); match.hasNext();) {
      const QString target = match.next().captured(1);
      EXPECT_FALSE(PageText("qrc:/help/" + target).isEmpty()) << target.toStdString();
    }
  }
}

// Every figure a view shows is explained on its page, by the name it has there.
TEST(Help, ThePagesExplainEveryFigureTheirViewShows) {
  // Each label ResultFigures gives for default measures must appear on the result page.
  const QString result = PageText(HelpAddress(hpResult));
  for (const TFigureLine& line : ResultFigures(TSearchMeasures{}))
    EXPECT_TRUE(result.contains(QString::fromStdString(line.Label))) << line.Label;
  const QString overview = PageText(HelpAddress(hpOverview));
  // The overview header has columns split by ';'. Only the text before " (" is looked for, so a
  // unit in brackets need not be on the page.
  for (const QString& header : QString::fromStdString(OverviewHeader()).split(';'))
    EXPECT_TRUE(overview.contains(header.section(QStringLiteral(" ("), 0, 0)))
        << header.toStdString();
  EXPECT_TRUE(overview.contains(QStringLiteral("Positiv heißt immer: besser")));
}

// The pages name the keys as the key table binds them.
TEST(Help, ThePagesNameTheKeysTheProgramAnswers) {
  using enum TCommand;
  // For each page, the commands whose key names must appear there in bold, as KeyName gives them.
  const struct {
    THelpPage Page;
    std::vector<TCommand> Commands;
  } cases[] = {
      {hpMain, {cmSettings, cmStats, cmSearchTest, cmPrintSearchSheet, cmEnterPaperSheet,
                cmProgress, cmOverview, cmHelp}},
      {hpWelcome, {cmOverview}},
      {hpOverview, {cmOverview}},
  };
  for (const auto& c : cases) {
    const QString text = PageText(HelpAddress(c.Page));
    for (const TCommand command : c.Commands)
      EXPECT_TRUE(text.contains("<b>" + KeyName(command) + "</b>"))
          << HelpAddress(c.Page).toStdString() << " " << KeyName(command).toStdString();
  }
  EXPECT_TRUE(PageText(HelpAddress(hpResult)).contains("nicht genormt"));
}

// FFolder is declared before FUsers, so the folder exists before the user manager is built on its
// path.
class HelpKey : public ::testing::Test {
 protected:
  // Only a direct child dialog named "kometora-help" counts. The result is null while no help is
  // open.
  static const QTextBrowser* HelpOf(const QWidget& AWindow) {
    const auto* help = AWindow.findChild<QDialog*>("kometora-help", Qt::FindDirectChildrenOnly);
    return help ? help->findChild<QTextBrowser*>() : nullptr;
  }
  test::TTempFolder FFolder;
  TUserManager FUsers{FFolder.Path()};
};

TEST_F(HelpKey, F1InEachWindowShowsThatWindowsPage) {
  // Anna is saved and made current before any window opens.
  FUsers.SaveUser("Anna");
  FUsers.SetCurrentUser("Anna");
  const std::string assets = std::string(KOMETORA_TEST_ASSETS) + "/";
  const struct {
    const char* Address;  // the help page, as the window's F1 must show it
    std::function<std::unique_ptr<QWidget>()> Open;
  } windows[] = {
      {"qrc:/help/willkommen.html", [] { return std::make_unique<TFormWelcome>(); }},
      {"qrc:/help/einstellungen.html", [this] { return std::make_unique<TFormSettings>(nullptr, FUsers); }},
      {"qrc:/help/verlauf.html", [] { return std::make_unique<TFormStats>(); }},
      {"qrc:/help/suchtest.html",
       [&] {
         // A screen test whose clock always returns 0 and whose other callbacks are left empty.
         TSearchTestContext context{"Anna", FFolder.Path(), TSymbolImages(assets), [] { return 0.0; }, {}, {}, {}};
         return std::make_unique<TFormSearchTest>(context, TTestKind::tkScreen,
                                                  TSheetCode{CurrentLayoutVersion, 7});
       }},
      {"qrc:/help/ergebnis.html",  // the same window once the test has ended
       [&] {
         // A paper test whose callbacks accept any string. Clicking Done must move it to the
         // result stage, where F1 must show the result page, not the search-test page.
         TSearchTestContext context{"Anna", FFolder.Path(), TSymbolImages(assets), [] { return 0.0; },
                                    [](const QString&) { return true; },
                                    [](const QString&) {}, {}};
         auto form = std::make_unique<TFormSearchTest>(context, TTestKind::tkPaper,
                                                       TSheetCode{CurrentLayoutVersion, 7});
         form->show();
         QTest::mouseClick(form->Board->ButtonDone, Qt::LeftButton);
         EXPECT_EQ(form->Stage(), TFormSearchTest::TStage::stResult);
         return form;
       }},
      {"qrc:/help/fortschritt.html",
       [&] {
         return std::make_unique<TFormProgress>(
             TProgressContext{FFolder.Path(), assets, "Anna", {2026, 12, 17}, {}});
       }},
      {"qrc:/help/uebersicht.html",
       [&] {
         return std::make_unique<TFormOverview>(
             TOverviewContext{FFolder.Path(), {"Anna"}, {2026, 12, 17}, {}, {}, {}});
       }},
  };
  for (const auto& w : windows) {
    SCOPED_TRACE(w.Address);
    const std::unique_ptr<QWidget> window = w.Open();
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_EQ(HelpOf(*window), nullptr);
    // The key goes to the focused widget if there is one, otherwise to the window itself, so it
    // travels the same way a user's key press would.
    QWidget* focus = window->focusWidget() ? window->focusWidget() : window.get();
    QTest::keyClick(focus, Qt::Key_F1);
    const QTextBrowser* help = HelpOf(*window);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->source().toString(), w.Address);
    EXPECT_TRUE(help->toPlainText().size() > 200);
    // A second F1 shows the same window again, not a second one.
    QTest::keyClick(focus, Qt::Key_F1);
    EXPECT_EQ(window->findChildren<QDialog*>("kometora-help").size(), 1);
  }
}

}  // namespace
}  // namespace kometora
