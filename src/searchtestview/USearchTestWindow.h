// The search test's window, full screen like the game's: the instruction,
// then the sheet to search, then the result. A test on the screen is timed
// from the instruction's end; a paper sheet is entered by the therapist,
// without time or order: a second click on a mark takes it off, Backspace
// or Ctrl+Z takes back the last entry. "Fertig" or Enter ends and stores
// the test, after a question when nothing was found; Esc asks whether to
// cancel it, and a cancelled test is not stored. The clock stands while a
// question is open. The result can discard the stored test, and restore it.
#pragma once

#include <QDialog>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "searchtest/USearchMeasures.h"
#include "searchtest/USearchRecord.h"
#include "searchtest/USheet.h"
#include "searchtest/USummaryFile.h"
#include "searchtestview/UResultPage.h"
#include "searchtestview/USymbolImages.h"

class QStackedLayout;

namespace kometora {

class TInstructionPage;
class TResultView;
class TSearchBoard;

// What the window needs from outside, so a test can drive it step by step.
struct TSearchTestContext {
  std::string Player;
  std::string Folder;    // where tests are stored, ends in "/"
  TSymbolImages Images;  // loaded once; the window's pages share them
  std::function<double()> NowMs;                 // a monotonic clock
  std::function<bool(const QString&)> Confirm;   // a question; true for "Ja"
  std::function<void(const QString&)> Inform;    // a message to read
  std::function<void(const TResultPageData&, const TSymbolImages&)> Print;  // the result page
  std::function<std::optional<TDiscardReason>()> DiscardReason;  // none: not discarded
};

// The store of the data folder, the program's pictures, a stopwatch and boxes.
TSearchTestContext DefaultSearchContext(const std::string& ADataFolder, const std::string& APlayer,
                                        QWidget* AOwner);

class TFormSearchTest : public QDialog {
  Q_OBJECT

 public:
  enum class TStage { stInstruction, stSearch, stResult };

  TFormSearchTest(TSearchTestContext AContext, TTestKind AKind, const TSheetCode& ACode,
                  QWidget* AOwner = nullptr);
  ~TFormSearchTest() override;

  // "Möchten Sie den Suchtest abbrechen?"
  static QString CancelQuestion();
  // Asked before a test without a find ends.
  static QString NothingFoundQuestion();

  TStage Stage() const { return FStage; }
  const TSheet& Sheet() const { return FSheet; }
  const TSearchRecord& Record() const { return FRecord; }
  // Computed once, when the test ends.
  const TSearchMeasures& Measures() const { return FMeasures; }
  const TSymbolImages& Images() const { return FContext.Images; }
  // Whether the ended test was stored, and where.
  bool Stored() const { return FStored; }
  const std::string& DetailFile() const { return FDetailFile; }
  const std::optional<TDiscard>& Discarded() const { return FDiscarded; }

  TInstructionPage* Instruction = nullptr;
  TSearchBoard* Board = nullptr;
  TResultView* Result = nullptr;  // once the test has ended

  void StartSearch();
  void FinishSearch();
  void AskCancel();
  void PrintResult();
  // Discards the stored test with a reason asked for, or restores it.
  void ToggleDiscard();
  // The last entry on a paper sheet taken back.
  void TakeBack();

 protected:
  void keyPressEvent(QKeyEvent* AEvent) override;
  void reject() override;

 private:
  void FitToScreen();
  void SheetClick(std::int32_t AX, std::int32_t AY);
  bool Ask(const QString& AQuestion);
  void Store();
  void ShowResult();
  TResultPageData PageData() const;
  std::int32_t ElapsedMs() const;

  TSearchTestContext FContext;
  TSheet FSheet;
  TSearchRecord FRecord;
  TSearchMeasures FMeasures;
  TStage FStage = TStage::stInstruction;
  double FStartMs = 0;
  double FPausedMs = 0;  // while questions were open
  std::vector<std::vector<TClick>> FEarlier;  // paper: the clicks before each entry
  bool FStored = false;
  bool FAsking = false;
  std::string FDetailFile;
  std::optional<TDiscard> FDiscarded;
  QStackedLayout* FPages = nullptr;
};

}  // namespace kometora
