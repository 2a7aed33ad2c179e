// The search test's window on the offscreen platform: the instruction, the
// clicks and touches that become marks, misclicks and revisits, ending with
// "Fertig" or Enter, cancelling with Esc, the paper entry and the result.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPointingDevice>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "searchtest/USearchTestStore.h"
#include "searchtestview/UInstructionPage.h"
#include "searchtestview/UDiscardQuestion.h"
#include "searchtestview/UResultView.h"
#include "searchtestview/USearchTestOpen.h"
#include "platform/UQuestionBox.h"
#include "search_window_fixture.h"

namespace kometora {
namespace {

using TStage = TFormSearchTest::TStage;

class SearchWindow : public ::testing::Test, public test::TSearchWindowFixture {
 protected:
  // The first two targets and the first distractor of the sheet.
  void FindSymbols(const TFormSearchTest& AForm) {
    const auto& symbols = AForm.Sheet().Symbols;
    for (std::size_t i = 0; i < symbols.size(); ++i) {
      if (!IsTarget(symbols[i]) && !Distractor) Distractor = i;
      if (IsTarget(symbols[i]) && !TargetA) TargetA = i;
      else if (IsTarget(symbols[i]) && !TargetB) TargetB = i;
    }
  }
  std::unique_ptr<TFormSearchTest> Started() {
    auto form = Open();
    form->StartSearch();
    FindSymbols(*form);
    return form;
  }
  std::string SummaryText() const {
    std::ifstream in(test::U8Path(SummaryFile(FFolder.Path() + "Suchtests/", "Anna")),
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::optional<std::size_t> TargetA, TargetB, Distractor;
};

TEST_F(SearchWindow, OpensOnTheInstructionAndAClickOrEnterStartsTheClock) {
  for (const bool byEnter : {false, true}) {
    auto form = Open();
    EXPECT_EQ(form->Stage(), TStage::stInstruction);
    EXPECT_TRUE(form->windowTitle().startsWith("Kometora - Suchtest, Bogen "));
    EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor);
    Now = 5000;
    if (byEnter)
      QTest::keyClick(form.get(), Qt::Key_Return);
    else
      QTest::mouseClick(form->Instruction, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(form->Stage(), TStage::stSearch) << "by Enter: " << byEnter;
    EXPECT_TRUE(form->Board->isVisible());
    FindSymbols(*form);
    Now = 5320;
    Click(*form, PixelOfSymbol(*form, *TargetA));
    ASSERT_EQ(form->Record().Clicks.size(), 1u);
    EXPECT_EQ(form->Record().Clicks[0].TimeMs, 320);
  }
}

// Every click is recorded with its time, its place in sheet units and what
// it hit; the sheet fills the window in its own shape.
TEST_F(SearchWindow, ClicksBecomeMarksMisclicksAndRevisits) {
  auto form = Started();
  struct TStep {
    std::optional<std::size_t> Symbol;
    double AtMs;
    TClickHit Hit;
    std::optional<std::size_t> Marks;
  };
  const std::vector<TStep> steps = {
      {TargetA, 1300, TClickHit::chTarget, TargetA},
      {TargetA, 1500, TClickHit::chRevisit, TargetA},   // at once
      {Distractor, 1900, TClickHit::chMisclick, std::nullopt},
      {TargetB, 2200, TClickHit::chTarget, TargetB},
      {TargetA, 2600, TClickHit::chRevisit, TargetA},   // later
  };
  const double scale = form->Board->Placement().Scale();
  for (const TStep& step : steps) {
    Now = step.AtMs;
    Click(*form, PixelOfSymbol(*form, *step.Symbol));
  }
  const auto& clicks = form->Record().Clicks;
  ASSERT_EQ(clicks.size(), steps.size());
  for (std::size_t k = 0; k < steps.size(); ++k) {
    SCOPED_TRACE(k);
    const TSymbol& aimed = form->Sheet().Symbols[*steps[k].Symbol];
    EXPECT_EQ(clicks[k].Hit, steps[k].Hit);
    EXPECT_EQ(clicks[k].Symbol, steps[k].Marks);
    EXPECT_EQ(clicks[k].TimeMs, int(steps[k].AtMs - 1000));
    // A pixel is at most this many sheet units wide.
    EXPECT_LE(std::abs(clicks[k].X - aimed.X), 1 / scale + 1);
    EXPECT_LE(std::abs(clicks[k].Y - aimed.Y), 1 / scale + 1);
  }
  const TSheetPlacement& place = form->Board->Placement();
  EXPECT_NEAR(place.Width() / place.Height(), 297.0 / 210.0, 1e-9);
  EXPECT_GT(place.Height(), form->Board->height() * 0.8);
  EXPECT_NEAR(place.Left() + place.Width() / 2, form->Board->width() / 2.0, 1);
}

// A click marks a target whose centre lies within one symbol size, and only then.
TEST_F(SearchWindow, AClickMarksATargetWithinOneSymbolSize) {
  auto form = Started();
  const TSymbol& target = form->Sheet().Symbols[*TargetA];
  const struct {
    double Offset;  // symbol sizes to the side, where no other symbol lies
    TClickHit Hit;
  } cases[] = {{0.0, TClickHit::chTarget}, {0.85, TClickHit::chRevisit},
               {1.2, TClickHit::chMisclick}};
  for (const double side : {-1.0, 1.0}) {
    const auto x = [&](double AOffset) { return target.X + std::lround(side * AOffset * SymbolSize); };
    if (NearestTarget(form->Sheet(), x(1.2), target.Y) ||
        NearestTarget(form->Sheet(), x(0.85), target.Y) != TargetA)
      continue;  // a neighbour there
    for (const auto& c : cases) Click(*form, PixelOf(*form, x(c.Offset), target.Y));
    const auto& clicks = form->Record().Clicks;
    ASSERT_EQ(clicks.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(clicks[k].Hit, cases[k].Hit) << k;
    return;
  }
  FAIL() << "the target has neighbours on both sides";
}

// Counts pixels near a point that are close to a colour, in the grab's pixels.
int CountNear(const QImage& AImage, QPoint ACentre, int ARadius, QRgb AColour) {
  int count = 0;
  for (int y = ACentre.y() - ARadius; y <= ACentre.y() + ARadius; ++y)
    for (int x = ACentre.x() - ARadius; x <= ACentre.x() + ARadius; ++x) {
      if (!AImage.rect().contains(x, y)) continue;
      const QRgb c = AImage.pixel(x, y);
      count += std::abs(qRed(c) - qRed(AColour)) < 30 && std::abs(qGreen(c) - qGreen(AColour)) < 30 &&
               std::abs(qBlue(c) - qBlue(AColour)) < 40;
    }
  return count;
}

TEST_F(SearchWindow, AMarkedTargetGetsARingAndAMisclickLeavesNoMark) {
  auto form = Started();
  constexpr QRgb Ring = 0xFFE14A;
  const QPoint target = PixelOfSymbol(*form, *TargetA);
  const QPoint other = PixelOfSymbol(*form, *Distractor);
  const int radius = int(form->Board->Placement().SymbolPixels());
  const QImage before = form->Board->grab().toImage();
  Click(*form, target);
  Click(*form, other);
  const QImage after = form->Board->grab().toImage();
  EXPECT_EQ(CountNear(before, target, radius, Ring), 0);
  EXPECT_GT(CountNear(after, target, radius, Ring), radius * 2);
  EXPECT_EQ(CountNear(after, other, radius / 2, Ring), 0);
}

// On paper a second click takes the ring off, and so does taking back the
// entry that made it, even before the board was drawn in between.
TEST_F(SearchWindow, APaperMarkTakenOffLosesItsRing) {
  constexpr QRgb Ring = 0xFFE14A;
  auto form = Open(TTestKind::tkPaper);
  FindSymbols(*form);
  const QPoint a = PixelOfSymbol(*form, *TargetA), b = PixelOfSymbol(*form, *TargetB);
  const int radius = int(form->Board->Placement().SymbolPixels());
  Click(*form, a);
  EXPECT_GT(CountNear(form->Board->grab().toImage(), a, radius, Ring), radius * 2);
  Click(*form, a);
  Click(*form, b);  // as many clicks as before, one mark less
  EXPECT_EQ(CountNear(form->Board->grab().toImage(), a, radius, Ring), 0);
  QTest::keyClick(form.get(), Qt::Key_Backspace);
  const QImage undone = form->Board->grab().toImage();
  EXPECT_EQ(CountNear(undone, b, radius, Ring), 0);
  EXPECT_EQ(CountNear(undone, a, radius, Ring), 0);
}

// Qt turns an unhandled touch into a click; the board takes it like one.
TEST_F(SearchWindow, ATouchMarksATarget) {
  auto form = Started();
  // The test owns the device it makes.
  const std::unique_ptr<QPointingDevice> screen(QTest::createTouchDevice());
  const QPoint at = PixelOfSymbol(*form, *TargetA);
  QTest::touchEvent(form->Board, screen.get()).press(0, at, form->Board);
  QTest::touchEvent(form->Board, screen.get()).release(0, at, form->Board);
  QApplication::processEvents();
  ASSERT_EQ(form->Record().Clicks.size(), 1u);
  EXPECT_EQ(form->Record().Clicks[0].Hit, TClickHit::chTarget);
  EXPECT_EQ(form->Record().Clicks[0].Symbol, TargetA);
}

TEST_F(SearchWindow, FertigOrEnterEndsTheTestStoresItAndShowsTheResult) {
  for (const bool byEnter : {false, true}) {
    SCOPED_TRACE(byEnter ? "Enter" : "Fertig");
    std::filesystem::remove_all(FFolder.Path() + "Suchtests");
    Now = 1000;
    auto form = Started();
    Now = 2000;
    Click(*form, PixelOfSymbol(*form, *TargetA));
    Now = 9500;
    if (byEnter)
      QTest::keyClick(form.get(), Qt::Key_Enter);
    else
      QTest::mouseClick(form->Board->ButtonDone, Qt::LeftButton);
    EXPECT_EQ(form->Stage(), TStage::stResult);
    EXPECT_EQ(form->Record().TotalMs, 8500);
    EXPECT_TRUE(form->Stored());
    EXPECT_TRUE(std::filesystem::exists(test::U8Path(form->DetailFile())));
    EXPECT_NE(SummaryText().find("Bildschirm"), std::string::npos);
    EXPECT_EQ(form->Measures().FoundLeft + form->Measures().FoundRight, 1);
    ASSERT_NE(form->Result, nullptr);
    EXPECT_TRUE(form->Result->isVisible());
    EXPECT_TRUE(Messages.isEmpty());
    // Later clicks and keys change nothing that was stored.
    Click(*form, PixelOfSymbol(*form, *TargetB));
    EXPECT_EQ(form->Record().Clicks.size(), 1u);
    QTest::mouseClick(form->Result->ButtonPrint, Qt::LeftButton);
    EXPECT_EQ(Prints, 1);
    QTest::keyClick(form.get(), Qt::Key_Return);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    Prints = 0;
  }
}

// The board, the result and the printed page draw from the pictures the
// window was handed, loaded once: Qt's copies share one image until written.
// A second window loads its own, so shared data here is not a coincidence.
TEST_F(SearchWindow, ThePicturesAreLoadedOncePerWindow) {
  auto form = Started();
  Click(*form, PixelOfSymbol(*form, *TargetA));
  QTest::keyClick(form.get(), Qt::Key_Return);
  ASSERT_NE(form->Result, nullptr);
  QTest::mouseClick(form->Result->ButtonPrint, Qt::LeftButton);
  ASSERT_EQ(Prints, 1);
  const auto other = Open();
  for (const TSymbolKind kind : {TSymbolKind::skComet, TSymbolKind::skStar, TSymbolKind::skStone}) {
    const QImage& loaded = form->Images().Original(kind);
    ASSERT_FALSE(loaded.isNull());
    const TSymbolImages* pages[] = {&form->Board->Images(), &form->Result->Images(), &PrintedWith};
    for (const TSymbolImages* page : pages)
      EXPECT_EQ(page->Original(kind).cacheKey(), loaded.cacheKey());
    EXPECT_NE(other->Images().Original(kind).cacheKey(), loaded.cacheKey());
  }
}

TEST_F(SearchWindow, EscAsksAndOnlyYesCancelsWithoutStoring) {
  auto form = Started();
  Click(*form, PixelOfSymbol(*form, *TargetA));
  AnswerYes = false;
  QTest::keyClick(form.get(), Qt::Key_Escape);
  EXPECT_EQ(Questions, QStringList{TFormSearchTest::CancelQuestion()});
  EXPECT_EQ(form->Stage(), TStage::stSearch);
  EXPECT_TRUE(form->isVisible());
  Click(*form, PixelOfSymbol(*form, *TargetB));
  EXPECT_EQ(form->Record().Clicks.size(), 2u);
  AnswerYes = true;
  QTest::keyClick(form.get(), Qt::Key_Escape);
  EXPECT_EQ(Questions.size(), 2);
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(form->result(), QDialog::Rejected);
  EXPECT_FALSE(form->Stored());
  EXPECT_FALSE(std::filesystem::exists(FFolder.Path() + "Suchtests"));
}

// The question of the real window: Enter on it answers "Nein". The probe
// looks for the box until it shows; one that never comes fails the test
// and any box left is closed, so that the question's loop ends.
TEST_F(SearchWindow, TheCancelQuestionAnswersNoOnEnter) {
  constexpr qint64 BoxLimitMs = 10000;
  QString seen;
  QElapsedTimer waited;
  waited.start();
  QTimer probe;
  QObject::connect(&probe, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box != nullptr) {
      probe.stop();
      seen = box->text();
      EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
      QTest::keyClick(box, Qt::Key_Return);
    } else if (waited.elapsed() > BoxLimitMs) {
      probe.stop();
      ADD_FAILURE() << "no question box within " << BoxLimitMs << " ms";
      for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* left = qobject_cast<QMessageBox*>(widget)) left->reject();
    }
  });
  probe.start(10);
  EXPECT_FALSE(AskNoByDefault(nullptr, TFormSearchTest::CancelQuestion()));
  EXPECT_EQ(seen, TFormSearchTest::CancelQuestion());
}

TEST_F(SearchWindow, APaperSheetIsEnteredWithoutInstructionOrTimeAndStoredAsPaper) {
  auto form = Open(TTestKind::tkPaper);
  FindSymbols(*form);
  EXPECT_EQ(form->Stage(), TStage::stSearch);
  Now = 4000;
  Click(*form, PixelOfSymbol(*form, *TargetB));
  Now = 7000;
  Click(*form, PixelOfSymbol(*form, *TargetA));
  QTest::mouseClick(form->Board->ButtonDone, Qt::LeftButton);
  ASSERT_EQ(form->Stage(), TStage::stResult);
  EXPECT_EQ(form->Record().Kind, TTestKind::tkPaper);
  EXPECT_EQ(form->Record().Code, test::FixedCode);
  EXPECT_FALSE(form->Record().TotalMs);
  for (const TClick& click : form->Record().Clicks) EXPECT_EQ(click.TimeMs, 0);
  EXPECT_FALSE(form->Measures().DurationSec);
  EXPECT_TRUE(form->Stored());
  EXPECT_NE(SummaryText().find("Papier"), std::string::npos);
}

TEST_F(SearchWindow, ATestThatCannotBeStoredSaysSoAndStillShowsItsResult) {
  std::ofstream(FFolder.Path() + "Suchtests") << "a file where the folder belongs";
  auto form = Started();
  Click(*form, PixelOfSymbol(*form, *TargetA));
  QTest::keyClick(form.get(), Qt::Key_Return);
  EXPECT_EQ(form->Stage(), TStage::stResult);
  EXPECT_FALSE(form->Stored());
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_FALSE(Messages[0].isEmpty());
  EXPECT_TRUE(form->Result->isVisible());
}

// ------------------------------------------------------------- slips

// What the therapist or patient does next; each step one second after the
// one before, and every question stands open for five seconds.
enum class TAct { acClickA, acClickB, acMiss, acBackspace, acUndo, acDone, acEsc, acDiscard,
                  acRestore };
struct TSlipStep {
  TAct Act;
  bool Yes = false;  // the answer to the step's question, or a reason chosen
};

struct TSlip {
  const char* Name;
  TTestKind Kind;
  std::vector<TSlipStep> Steps;
  TStage Stage;
  std::string Marks;  // the targets the record marks, in its order: "BA"
  int Questions;
  std::optional<std::int32_t> TotalMs;
  const char* SummaryEnd;  // how the summary's last line ends; "" for no summary
};

using A = TAct;
const TSlip SlipCases[] = {
    {"an empty test asks first, and Nein searches on", TTestKind::tkScreen,
     {{A::acDone, false}}, TStage::stSearch, "", 1, std::nullopt, ""},
    {"an empty test ends on Ja, timed without its question", TTestKind::tkScreen,
     {{A::acMiss}, {A::acDone, true}}, TStage::stResult, "", 1, 2000, ".csv"},
    {"the clock stands while Esc's question is open", TTestKind::tkScreen,
     {{A::acClickA}, {A::acEsc, false}, {A::acClickB}, {A::acDone}}, TStage::stResult, "AB", 1,
     4000, ".csv"},
    {"a second click on a paper mark takes it off", TTestKind::tkPaper,
     {{A::acClickA}, {A::acClickB}, {A::acClickA}, {A::acMiss}, {A::acDone}}, TStage::stResult,
     "B", 0, std::nullopt, ".csv"},
    {"Backspace and Ctrl+Z take back paper entries", TTestKind::tkPaper,
     {{A::acClickA}, {A::acClickB}, {A::acClickA}, {A::acBackspace}, {A::acUndo}},
     TStage::stSearch, "A", 0, std::nullopt, ""},
    {"a screen test's clicks cannot be taken back", TTestKind::tkScreen,
     {{A::acClickA}, {A::acBackspace}, {A::acUndo}}, TStage::stSearch, "A", 0, std::nullopt, ""},
    {"a paper sheet with every mark taken off asks too", TTestKind::tkPaper,
     {{A::acClickA}, {A::acClickA}, {A::acDone, false}}, TStage::stSearch, "", 1, std::nullopt,
     ""},
    {"a discard keeps the test, marked with its reason", TTestKind::tkScreen,
     {{A::acClickA}, {A::acDone}, {A::acDiscard, true}}, TStage::stResult, "A", 0, 2000,
     ";ja;*;unterbrochen"},
    {"a discard without a reason changes nothing", TTestKind::tkScreen,
     {{A::acClickA}, {A::acDone}, {A::acDiscard, false}}, TStage::stResult, "A", 0, 2000, ".csv"},
    {"a restore takes the mark off again", TTestKind::tkPaper,
     {{A::acClickA}, {A::acDone}, {A::acDiscard, true}, {A::acRestore}}, TStage::stResult, "A", 0,
     std::nullopt, ".csv"},
};

class Slips : public SearchWindow {
 protected:
  void Do(TFormSearchTest& AForm, const TSlipStep& AStep) {
    Now += 1000;
    AnswerYes = AStep.Yes;
    if (AStep.Yes) Reason = TDiscardReason::drInterrupted;
    else Reason.reset();
    switch (AStep.Act) {
      case A::acClickA: Click(AForm, PixelOfSymbol(AForm, *TargetA)); break;
      case A::acClickB: Click(AForm, PixelOfSymbol(AForm, *TargetB)); break;
      case A::acMiss: Click(AForm, PixelOfSymbol(AForm, *Distractor)); break;
      case A::acBackspace: QTest::keyClick(&AForm, Qt::Key_Backspace); break;
      case A::acUndo: QTest::keyClick(&AForm, Qt::Key_Z, Qt::ControlModifier); break;
      case A::acDone: QTest::keyClick(&AForm, Qt::Key_Return); break;
      case A::acEsc: QTest::keyClick(&AForm, Qt::Key_Escape); break;
      case A::acDiscard: Mnemonic(AForm, Qt::Key_V); break;
      case A::acRestore: Mnemonic(AForm, Qt::Key_W); break;
    }
    if (AStep.Act == A::acDiscard) {
      EXPECT_EQ(AForm.Discarded().has_value(), AStep.Yes) << Messages.join("\n").toStdString();
    }
    if (AStep.Act == A::acRestore) {
      EXPECT_FALSE(AForm.Discarded());
    }
  }
  // The button's mnemonic works in the active window, and presses the
  // button for a moment before it clicks.
  static void Mnemonic(TFormSearchTest& AForm, Qt::Key AKey) {
    AForm.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&AForm));
    QTest::keyClick(&AForm, AKey, Qt::AltModifier);
    QPushButton* button = AForm.Result->ButtonDiscard;
    EXPECT_TRUE(button->isDown()) << "the key pressed no button";
    EXPECT_TRUE(QTest::qWaitFor([button] { return !button->isDown(); }));
  }
  std::string Marks(const TFormSearchTest& AForm) const {
    std::string marks;
    for (std::size_t target : MarkedTargets(AForm.Record().Clicks))
      marks += target == TargetA ? 'A' : target == TargetB ? 'B' : '?';
    return marks;
  }
  std::string LastSummaryLine() const {
    const std::string text = SummaryText();
    const std::size_t end = text.rfind("\r\n");
    if (end == std::string::npos) return {};
    return text.substr(text.rfind("\r\n", end - 1) + 2, end - text.rfind("\r\n", end - 1) - 2);
  }
};

bool EndsLike(const std::string& ALine, const std::string& APattern) {
  const std::size_t star = APattern.find('*');
  if (star == std::string::npos) return ALine.ends_with(APattern);
  const std::string tail = APattern.substr(star + 1);
  return ALine.ends_with(tail) &&
         ALine.find(APattern.substr(0, star)) != std::string::npos;
}

TEST_F(Slips, EachSlipIsUndoneAndNothingIsDeleted) {
  for (const TSlip& slip : SlipCases) {
    SCOPED_TRACE(slip.Name);
    std::filesystem::remove_all(test::U8Path(FFolder.Path() + "Suchtests"));
    Questions.clear();
    QuestionMs = 5000;
    Now = 1000;
    auto form = Open(slip.Kind);
    form->StartSearch();
    FindSymbols(*form);
    for (const TSlipStep& step : slip.Steps) Do(*form, step);
    EXPECT_EQ(form->Stage(), slip.Stage);
    EXPECT_EQ(Marks(*form), slip.Marks);
    EXPECT_EQ(form->Record().TotalMs, slip.TotalMs);
    EXPECT_EQ(Questions.size(), slip.Questions);
    for (const QString& question : Questions)
      EXPECT_TRUE(question == TFormSearchTest::NothingFoundQuestion() ||
                  question == TFormSearchTest::CancelQuestion()) << question.toStdString();
    if (slip.Kind == TTestKind::tkPaper) {
      EXPECT_EQ(form->Measures().Misclicks, 0);
      EXPECT_EQ(form->Measures().Revisits, 0);
    }
    const std::string line = LastSummaryLine();
    EXPECT_TRUE(*slip.SummaryEnd ? EndsLike(line, slip.SummaryEnd) : line.empty()) << line;
    if (form->Stage() == TStage::stResult) {
      EXPECT_EQ(form->Result->ButtonDiscard->text(), DiscardCaption(form->Discarded().has_value()));
      EXPECT_EQ(form->Result->LabelDiscarded->isVisible(), form->Discarded().has_value());
      EXPECT_TRUE(std::filesystem::exists(test::U8Path(form->DetailFile()))) << "never deleted";
    }
    AnswerYes = true;
    form->close();
  }
}

// The sheet of FixedCode in the fixture's window of 1280 x 800: a unit of
// 20 px, the sheet between 12 px margins above "Fertig" (top 740 px), so
// 0.340952 px per sheet unit (716 px / 2100), left edge at 133.686 px.
TEST_F(SearchWindow, TheSheetLiesWhereItsPixelsSay) {
  auto form = Started();
  const struct {
    std::size_t Symbol;
    std::int32_t X, Y;  // sheet units
    QPoint Pixel;
  } symbols[] = {{0, 121, 2025, {175, 38}}, {98, 1553, 1830, {663, 104}},
                 {175, 2866, 1453, {1111, 233}}};
  for (const auto& s : symbols) {
    SCOPED_TRACE(s.Symbol);
    ASSERT_EQ(form->Sheet().Symbols[s.Symbol], (TSymbol{TSymbolKind::skComet, s.X, s.Y}));
    Click(*form, s.Pixel);
    EXPECT_EQ(form->Record().Clicks.back().Hit, TClickHit::chTarget);
    EXPECT_EQ(form->Record().Clicks.back().Symbol, s.Symbol);
    EXPECT_LE(std::abs(form->Record().Clicks.back().X - s.X), 2);
    EXPECT_LE(std::abs(form->Record().Clicks.back().Y - s.Y), 2);
  }
}

// The question before a paper sheet is entered again names the day it was
// entered; a discarded entry and a screen test of the code do not count.
TEST(SearchTestOpen, ARepeatedSheetCodeAsksNamingTheDay) {
  const std::string measures = "-0,4219;0,0500;30;2;2;30;0;0;;;;;;;;;;;";
  const std::vector<TSummaryRow> tests = ParseSummary({
      "12.12.2026;10:00:00;Papier;100-000-2D3;" + measures + ";a.csv",
      "13.12.2026;10:00:00;Papier;100-000-2D3;" + measures +
          ";b.csv;ja;13.12.2026 10:05:00;falsch eingetragen",
      "14.12.2026;10:00:00;Bildschirm;100-000-2D3;" + measures + ";c.csv",
      "15.12.2026;10:00:00;Papier;100-0CY-9J8;" + measures + ";d.csv"});
  ASSERT_EQ(tests.size(), 4u);
  EXPECT_EQ(RepeatedSheetQuestion(tests, {CurrentLayoutVersion, 77}),
            "Der Bogen 100-000-2D3 wurde für diesen Spieler schon am 12.12.2026 eingetragen.\n"
            "Möchten Sie ihn noch einmal eintragen?");
  EXPECT_EQ(RepeatedSheetQuestion(tests, {CurrentLayoutVersion, 78}), "");
}

}  // namespace
}  // namespace kometora
