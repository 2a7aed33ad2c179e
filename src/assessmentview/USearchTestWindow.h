// The search test's window, full screen like the game's: the instruction,
// then the sheet to search, then the result. A test on the screen is timed
// from the instruction's end; a paper sheet is entered by the therapist,
// without time or order. "Fertig" or Enter ends and stores the test; Esc
// asks whether to cancel it, and a cancelled test is not stored.
#pragma once

#include <QDialog>

#include <functional>
#include <string>

#include "assessment/UCancelMeasures.h"
#include "assessment/UCancelRecord.h"
#include "assessment/USheet.h"
#include "assessmentview/UResultPage.h"

class QStackedLayout;

namespace kometora {

class TInstructionPage;
class TResultView;
class TSearchBoard;

// What the window needs from outside, so a test can drive it step by step.
struct TSearchTestContext {
  std::string Player;
  std::string Folder;        // where tests are stored, ends in "/"
  std::string AssetsFolder;  // ends in "/"
  std::function<double()> NowMs;                 // a monotonic clock
  std::function<bool(const QString&)> Confirm;   // a question; true for "Ja"
  std::function<void(const QString&)> Inform;    // a message to read
  std::function<void(const TResultPageData&)> Print;  // the result page
};

// A question box whose default answer (Enter) is "Nein"; true for "Ja".
bool AskNoByDefault(QWidget* AOwner, const QString& AText);

// The store of the data folder, the program's assets, a stopwatch and boxes.
TSearchTestContext DefaultSearchContext(const std::string& APlayer, QWidget* AOwner);

class TFormSearchTest : public QDialog {
  Q_OBJECT

 public:
  enum class TStage { stInstruction, stSearch, stResult };

  TFormSearchTest(TSearchTestContext AContext, TTestKind AKind, const TSheetCode& ACode,
                  QWidget* AOwner = nullptr);
  ~TFormSearchTest() override;

  // "Möchten Sie den Suchtest abbrechen?"
  static QString CancelQuestion();

  TStage Stage() const { return FStage; }
  const TSheet& Sheet() const { return FSheet; }
  const TCancelRecord& Record() const { return FRecord; }
  const TCancelMeasures& Measures() const { return FMeasures; }
  // Whether the ended test was stored, and where.
  bool Stored() const { return FStored; }
  const std::string& DetailFile() const { return FDetailFile; }

  TInstructionPage* Instruction = nullptr;
  TSearchBoard* Board = nullptr;
  TResultView* Result = nullptr;  // once the test has ended

  void StartSearch();
  void FinishSearch();
  void AskCancel();
  void PrintResult();

 protected:
  void keyPressEvent(QKeyEvent* AEvent) override;
  void reject() override;

 private:
  void FitToScreen();
  void SheetClick(std::int32_t AX, std::int32_t AY);
  void Store();
  void ShowResult();
  TResultPageData PageData() const;
  std::int32_t ElapsedMs() const;

  TSearchTestContext FContext;
  TSheet FSheet;
  TCancelRecord FRecord;
  TCancelMeasures FMeasures;
  TStage FStage = TStage::stInstruction;
  double FStartMs = 0;
  bool FStored = false;
  bool FAsking = false;
  std::string FDetailFile;
  QStackedLayout* FPages = nullptr;
};

}  // namespace kometora
