// The search test's window on the offscreen platform: the instruction, the
// clicks and touches that become marks, misclicks and revisits, ending with
// "Fertig" or Enter, cancelling with Esc, the paper entry and the result.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointingDevice>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "assessment/UAssessmentStore.h"
#include "assessmentview/UInstructionPage.h"
#include "assessmentview/UResultView.h"
#include "search_window_fixture.h"

namespace kometora {
namespace {

using TStage = TFormSearchTest::TStage;

// Tests on the search window that need the indices of known symbols. FindSymbols stores them in
// the optionals below once each form is open.
class SearchWindow : public ::testing::Test, public test::TSearchWindowFixture {
 protected:
  // The first two targets and the first distractor of the sheet.
  void FindSymbols(const TFormSearchTest& AForm) {
    const auto& symbols = AForm.Sheet().Symbols;
    for (std::size_t i = 0; i < symbols.size(); ++i) {
      // An optional that holds index 0 is still set, so each member keeps the first match it
      // finds. Values from an earlier call also stay. TargetB takes the second target because the
      // else-branch is only reached once TargetA is set.
      if (!IsTarget(symbols[i]) && !Distractor) Distractor = i;
      if (IsTarget(symbols[i]) && !TargetA) TargetA = i;
      else if (IsTarget(symbols[i]) && !TargetB) TargetB = i;
    }
  }
  // Skips the instruction page: the search starts at once with the fixture's current Now, and the
  // symbol indices are filled in.
  std::unique_ptr<TFormSearchTest> Started() {
    auto form = Open();
    form->StartSearch();
    FindSymbols(*form);
    return form;
  }
  // Reads the whole summary file as bytes. If the file is missing, the stream fails and the result
  // is an empty string.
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
    // The clock starts at the click or key, so a click at 5320 is recorded as 320 ms.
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
  // A revisit still reports the target it hit, while a misclick reports no symbol. The first
  // revisit comes right after the mark and the second after another target.
  const std::vector<TStep> steps = {
      {TargetA, 1300, TClickHit::chTarget, TargetA},
      {TargetA, 1500, TClickHit::chRevisit, TargetA},   // at once
      {Distractor, 1900, TClickHit::chMisclick, std::nullopt},
      {TargetB, 2200, TClickHit::chTarget, TargetB},
      {TargetA, 2600, TClickHit::chRevisit, TargetA},   // later
  };
  // Scale converts sheet units to pixels, so one pixel covers 1/scale units. The extra unit allows
  // for rounding to whole pixels and back.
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
    // Expected times are 1000 below Now: a click at 1300 is recorded as 300, so the search began
    // with Now at 1000.
    EXPECT_EQ(clicks[k].TimeMs, int(steps[k].AtMs - 1000));
    // A pixel is at most this many sheet units wide.
    EXPECT_LE(std::abs(clicks[k].X - aimed.X), 1 / scale + 1);
    EXPECT_LE(std::abs(clicks[k].Y - aimed.Y), 1 / scale + 1);
  }
  const TSheetPlacement& place = form->Board->Placement();
  EXPECT_NEAR(place.Width() / place.Height(), 297.0 / 210.0, 1e-9);
  // The sheet keeps its 297 by 210 shape, takes more than four fifths of the board's height and is
  // centred horizontally to within one pixel.
  EXPECT_GT(place.Height(), form->Board->height() * 0.8);
  EXPECT_NEAR(place.Left() + place.Width() / 2, form->Board->width() / 2.0, 1);
}

// A click marks a target whose centre lies within one symbol size, and only then.
TEST_F(SearchWindow, AClickMarksATargetWithinOneSymbolSize) {
  auto form = Started();
  const TSymbol& target = form->Sheet().Symbols[*TargetA];
  // The first click marks the target. A click 0.85 sizes away still lies within one size of the
  // same target, so it counts as a revisit. At 1.2 sizes it misses.
  const struct {
    double Offset;  // symbol sizes to the side, where no other symbol lies
    TClickHit Hit;
  } cases[] = {{0.0, TClickHit::chTarget}, {0.85, TClickHit::chRevisit},
               {1.2, TClickHit::chMisclick}};
  // Tries the left side, then the right. A side is used only if no target is nearest at 1.2 sizes
  // and TargetA is nearest at 0.85 sizes.
  for (const double side : {-1.0, 1.0}) {
    // For example, with side -1 and offset 0.85, x is target.X minus lround(0.85 * SymbolSize).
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
  // Reached only when both sides were skipped.
  FAIL() << "the target has neighbours on both sides";
}

// Counts pixels near a point that are close to a colour, in the grab's pixels.
int CountNear(const QImage& AImage, QPoint ACentre, int ARadius, QRgb AColour) {
  // Scans the square of side 2 * ARadius + 1 around the centre, clipped to the image. A pixel
  // matches when red and green are within 30 and blue within 40 of the colour.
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
  // Before the click, no ring pixels lie near the target. Afterwards there are more than a
  // diameter's worth of them, and near the distractor, within half the radius, there are none.
  EXPECT_EQ(CountNear(before, target, radius, Ring), 0);
  EXPECT_GT(CountNear(after, target, radius, Ring), radius * 2);
  EXPECT_EQ(CountNear(after, other, radius / 2, Ring), 0);
}

// Qt turns an unhandled touch into a click; the board takes it like one.
TEST_F(SearchWindow, ATouchMarksATarget) {
  auto form = Started();
  // The test owns the device it makes.
  const std::unique_ptr<QPointingDevice> screen(QTest::createTouchDevice());
  const QPoint at = PixelOfSymbol(*form, *TargetA);
  QTest::touchEvent(form->Board, screen.get()).press(0, at, form->Board);
  QTest::touchEvent(form->Board, screen.get()).release(0, at, form->Board);
  // The board receives the click synthesized from the touch only once the pending events have been
  // processed.
  QApplication::processEvents();
  ASSERT_EQ(form->Record().Clicks.size(), 1u);
  EXPECT_EQ(form->Record().Clicks[0].Hit, TClickHit::chTarget);
  EXPECT_EQ(form->Record().Clicks[0].Symbol, TargetA);
}

TEST_F(SearchWindow, FertigOrEnterEndsTheTestStoresItAndShowsTheResult) {
  for (const bool byEnter : {false, true}) {
    SCOPED_TRACE(byEnter ? "Enter" : "Fertig");
    // The stored folder is removed on each round, so the checks of the Enter round do not see
    // files from the Fertig round.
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
    // The search started at Now 1000 and ended at 9500, so the total is 8500 ms.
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
    // The print counter is reset so that the next round again expects exactly one print.
    Prints = 0;
  }
}

TEST_F(SearchWindow, EscAsksAndOnlyYesCancelsWithoutStoring) {
  auto form = Started();
  Click(*form, PixelOfSymbol(*form, *TargetA));
  // With "no" as the answer, Esc only asks the question. The search stays open and keeps taking
  // clicks.
  AnswerYes = false;
  QTest::keyClick(form.get(), Qt::Key_Escape);
  EXPECT_EQ(Questions, QStringList{TFormSearchTest::CancelQuestion()});
  EXPECT_EQ(form->Stage(), TStage::stSearch);
  EXPECT_TRUE(form->isVisible());
  Click(*form, PixelOfSymbol(*form, *TargetB));
  EXPECT_EQ(form->Record().Clicks.size(), 2u);
  AnswerYes = true;
  QTest::keyClick(form.get(), Qt::Key_Escape);
  // The second Esc asks again; only this "yes" closes the window, rejects the dialog and leaves
  // the folder uncreated.
  EXPECT_EQ(Questions.size(), 2);
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(form->result(), QDialog::Rejected);
  EXPECT_FALSE(form->Stored());
  EXPECT_FALSE(std::filesystem::exists(FFolder.Path() + "Suchtests"));
}

// The question of the real window: Enter on it answers "Nein".
TEST_F(SearchWindow, TheCancelQuestionAnswersNoOnEnter) {
  QString seen;
  // The 50 ms timer fires inside the modal box's own event loop while AskNoByDefault is blocked.
  // It checks that No is the default button, then presses Enter.
  QTimer::singleShot(50, [&seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    seen = box->text();
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
    QTest::keyClick(box, Qt::Key_Return);
  });
  // Enter on the default button answers No, so the call returns false.
  EXPECT_FALSE(AskNoByDefault(nullptr, TFormSearchTest::CancelQuestion()));
  EXPECT_EQ(seen, TFormSearchTest::CancelQuestion());
}

TEST_F(SearchWindow, APaperSheetIsEnteredWithoutInstructionOrTimeAndStoredAsPaper) {
  // A paper entry opens straight into the search stage, with no instruction page.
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
  // Paper has no total time, every click's time is 0 and there is no duration, although the clicks
  // at Now 4000 and 7000 are still recorded.
  EXPECT_FALSE(form->Record().TotalMs);
  for (const TClick& click : form->Record().Clicks) EXPECT_EQ(click.TimeMs, 0);
  EXPECT_FALSE(form->Measures().DurationSec);
  EXPECT_TRUE(form->Stored());
  EXPECT_NE(SummaryText().find("Papier"), std::string::npos);
}

TEST_F(SearchWindow, ATestThatCannotBeStoredSaysSoAndStillShowsItsResult) {
  // A plain file with the folder's name stands where the stored folder should be created.
  std::ofstream(FFolder.Path() + "Suchtests") << "a file where the folder belongs";
  auto form = Started();
  Click(*form, PixelOfSymbol(*form, *TargetA));
  QTest::keyClick(form.get(), Qt::Key_Return);
  EXPECT_EQ(form->Stage(), TStage::stResult);
  EXPECT_FALSE(form->Stored());
  // Exactly one non-empty message reports the failure, and the result view is shown anyway.
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_FALSE(Messages[0].isEmpty());
  EXPECT_TRUE(form->Result->isVisible());
}

}  // namespace
}  // namespace kometora
