/*
 * Runs one search test in a frameless full-screen dialog. Its stacked layout goes from the
 * instruction page to the board, and then to a result view added at the end. FStage guards each
 * step, so a late click, key or button from an earlier page does nothing. Screen tests classify
 * each click with its elapsed time, while paper entries keep a stack of earlier click lists for
 * taking back. Finishing computes the measures, stores the record through the record queue and
 * shows the result, which can print it and discard or restore the stored test. Every outside
 * effect goes through the context.
 */
#include "searchtestview/USearchTestWindow.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStackedLayout>

#include <cmath>

#include "help/UHelp.h"
#include "searchtest/USearchTestStore.h"
#include "assets/UAssets.h"
#include "searchtestview/UDiscardQuestion.h"
#include "searchtestview/UInstructionPage.h"
#include "printing/UPrintJob.h"
#include "searchtestview/UResultView.h"
#include "searchtestview/USearchBoard.h"
#include "searchtestview/USearchPrint.h"
#include "platform/UQuestionBox.h"
#include "platform/UStopwatch.h"
#include "recordqueue/UQueueMove.h"

namespace kometora {

namespace {

QString PaperHint(const TSheetCode& ACode) {
  return QStringLiteral("Papierbogen %1: Klicken Sie jeden durchgestrichenen Kometen an.")
      .arg(QString::fromStdString(FormatSheetCode(ACode)));
}

}  // namespace

TSearchTestContext DefaultSearchContext(const std::string& ADataFolder, const std::string& APlayer,
                                        QWidget* AOwner) {
  // Held by shared pointer so that the copied lambda keeps the stopwatch alive as long as the
  // context. Only differences of its readings are used.
  auto stopwatch = std::make_shared<TStopwatch>();
  return {
      APlayer,
      SearchTestFolder(ADataFolder),
      TSymbolImages(FindAssetsFolder()),
      [stopwatch] { return stopwatch->ElapsedMs(); },
      [AOwner](const QString& AText) { return AskNoByDefault(AOwner, AText); },
      [AOwner](const QString& AText) {
        QMessageBox::warning(AOwner, QStringLiteral("Kometora"), AText);
      },
      [AOwner](const TResultPageData& AData, const TSymbolImages& AImages) {
        PrintWithDialog(AOwner, QPageLayout::Landscape, [&](QPrinter& APrinter) {
          PrintResult(APrinter, AData, AImages);
        });
      },
      [AOwner] { return AskDiscardReason(AOwner); },
  };
}

TFormSearchTest::TFormSearchTest(TSearchTestContext AContext, TTestKind AKind,
                                 const TSheetCode& ACode, QWidget* AOwner)
    : QDialog(AOwner, Qt::Dialog | Qt::FramelessWindowHint), FContext(std::move(AContext)) {
  // The code in the title names the sheet to whoever looks on from outside.
  setWindowTitle(QStringLiteral("Kometora - Suchtest, Bogen %1")
                     .arg(QString::fromStdString(FormatSheetCode(ACode))));
  setCursor(Qt::ArrowCursor);  // the game hides it; the test needs it
  FSheet = MakeSheet(ACode.Seed, ACode.Version).value_or(TSheet{});
  FRecord.Kind = AKind;
  FRecord.Code = ACode;
  FPages = new QStackedLayout(this);
  FPages->setContentsMargins(0, 0, 0, 0);
  Instruction = new TInstructionPage(FContext.Images.Original(TSymbolKind::skComet), this);
  Instruction->OnStart = [this] { StartSearch(); };
  Board = new TSearchBoard(FSheet, FContext.Images, this);
  Board->OnSheetClick = [this](TSheetPoint APoint) { SheetClick(APoint.X, APoint.Y); };
  Board->OnDone = [this] { FinishSearch(); };
  FPages->addWidget(Instruction);
  FPages->addWidget(Board);
  // A paper sheet skips the instruction: the board shows at once with a hint naming the sheet.
  // StartSearch works here because FStage starts at stInstruction.
  if (AKind == TTestKind::tkPaper) {
    Board->SetHint(PaperHint(ACode));
    StartSearch();
  }
  AddHelpKey(this, [this] {
    return FStage == TStage::stResult ? THelpPage::hpResult : THelpPage::hpSearchTest;
  });
  FitToScreen();
}

TFormSearchTest::~TFormSearchTest() = default;

QString TFormSearchTest::CancelQuestion() {
  return QStringLiteral("Möchten Sie den Suchtest abbrechen?\nEr wird dann nicht gespeichert.");
}

void TFormSearchTest::FitToScreen() {
  // The screen the dialog is on, or the primary one when it has none yet. With neither, the
  // geometry stays as it is.
  QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (screen) setGeometry(screen->geometry());
}

void TFormSearchTest::StartSearch() {
  // Runs once only. Both the start button and Enter call it, and a second run would reset the
  // clock.
  if (FStage != TStage::stInstruction) return;
  FStage = TStage::stSearch;
  FRecord.Started = std::chrono::system_clock::now();
  // FStartMs and FPausedMs are readings of the context's clock, while Started is wall time kept in
  // the record.
  FStartMs = FContext.NowMs();
  FPages->setCurrentWidget(Board);
}

QString TFormSearchTest::NothingFoundQuestion() {
  return QStringLiteral("Es wurde noch kein Komet gefunden.\n"
                        "Möchten Sie den Suchtest trotzdem beenden?");
}

std::int32_t TFormSearchTest::ElapsedMs() const {
  if (FRecord.Kind == TTestKind::tkPaper) return 0;  // the therapist's clicks have no time
  // Example: started at 1000 ms, 300 ms spent in questions, now 5000 ms, so lround(5000 - 1000 -
  // 300) = 3700.
  return static_cast<std::int32_t>(std::lround(FContext.NowMs() - FStartMs - FPausedMs));
}

// Questions never stack, clicks wait for the answer, and the time spent on
// one is no time of the test.
bool TFormSearchTest::Ask(const QString& AQuestion) {
  FAsking = true;
  const double askedMs = FContext.NowMs();
  const bool yes = FContext.Confirm(AQuestion);
  // The time the box stood open goes into FPausedMs, which ElapsedMs subtracts.
  FPausedMs += FContext.NowMs() - askedMs;
  FAsking = false;
  return yes;
}

void TFormSearchTest::SheetClick(std::int32_t AX, std::int32_t AY) {
  if (FStage != TStage::stSearch || FAsking) return;
  if (FRecord.Kind == TTestKind::tkScreen) {
    // ClassifyClick gets the clicks so far and the elapsed time, and its result is appended in
    // click order.
    FRecord.Clicks.push_back(ClassifyClick(FSheet, FRecord.Clicks, ElapsedMs(), AX, AY));
  } else {
    std::vector<TClick> before = FRecord.Clicks;
    // The copy is pushed only when EnterPaperClick reports a change. So every take-back undoes a
    // real entry, and a click that changed nothing leaves no step.
    if (EnterPaperClick(FSheet, FRecord.Clicks, AX, AY)) FEarlier.push_back(std::move(before));
  }
  Board->ShowClicks(FRecord.Clicks);
}

// Only on paper: a screen test's clicks are the patient's, and stay.
void TFormSearchTest::TakeBack() {
  if (FStage != TStage::stSearch || FAsking || FEarlier.empty()) return;
  // Restores the whole list as it was before the last entry, so a mark that was taken off comes
  // back too.
  FRecord.Clicks = std::move(FEarlier.back());
  FEarlier.pop_back();
  Board->ShowClicks(FRecord.Clicks);
  // The whole board is repainted, since the entry taken back may lie anywhere on the sheet.
  Board->update();
}

void TFormSearchTest::FinishSearch() {
  if (FStage != TStage::stSearch || FAsking) return;
  // Read before any question, so the time spent answering is not in the total.
  const std::int32_t totalMs = ElapsedMs();
  // Ends only when something is marked or the user confirms ending without a find.
  if (MarkedTargets(FRecord.Clicks).empty() && !Ask(NothingFoundQuestion())) return;
  // Only screen tests get a total. A paper record's TotalMs is left as it was.
  if (FRecord.Kind == TTestKind::tkScreen) FRecord.TotalMs = totalMs;
  FMeasures = ComputeMeasures(FSheet, FRecord);
  // Set before storing, so SheetClick, TakeBack and FinishSearch return early from here on.
  FStage = TStage::stResult;
  Store();
  ShowResult();
}

void TFormSearchTest::Store() {
  const TStoreResult result =
      StoreTestThroughQueue(TRecordQueue(AccountQueueFolder()), FContext.Folder,
                            FContext.Player, FSheet, FRecord, FMeasures);
  FStored = result.Stored;
  FDetailFile = result.DetailFile;
  // A failed store is only reported. The result still shows, with its discard button disabled.
  if (!FStored) FContext.Inform(QString::fromStdString(result.Message));
}

TResultPageData TFormSearchTest::PageData() const {
  return {FSheet, FRecord, FMeasures, QString::fromStdString(FContext.Player)};
}

void TFormSearchTest::ShowResult() {
  Result = new TResultView(PageData(), FContext.Images, this);
  Result->OnPrint = [this] { PrintResult(); };
  Result->OnClose = [this] { accept(); };
  Result->OnDiscard = [this] { ToggleDiscard(); };
  Result->ButtonDiscard->setEnabled(FStored);  // what was not stored needs no discarding
  FPages->addWidget(Result);
  FPages->setCurrentWidget(Result);
}

void TFormSearchTest::PrintResult() {
  if (FStage == TStage::stResult) FContext.Print(PageData(), FContext.Images);
}

void TFormSearchTest::ToggleDiscard() {
  if (FStage != TStage::stResult || !FStored) return;
  std::optional<TDiscard> mark;
  // With no discard yet, a reason is asked for, and a cancelled question changes nothing. With a
  // discard already set, mark stays empty and is passed as such, which is the restoring case.
  if (!FDiscarded) {
    const std::optional<TDiscardReason> reason = FContext.DiscardReason();
    if (!reason) return;
    mark = DiscardedAt(std::chrono::system_clock::now(), *reason);
  }
  // The detail file's name without its folder. With no '/', find_last_of gives npos, and npos + 1
  // wraps to 0, so the whole string is kept.
  const std::string name = FDetailFile.substr(FDetailFile.find_last_of('/') + 1);
  const TStoreResult result = MarkDiscarded(FContext.Folder, FContext.Player,
                                            SummaryRowOf(FRecord, FMeasures, name), mark);
  if (!result.Stored) {
    FContext.Inform(QString::fromStdString(result.Message));
    return;
  }
  // The window's state and the view change only after the write succeeded, so a failed write
  // leaves both as they were.
  FDiscarded = mark;
  Result->ShowDiscarded(FDiscarded);
}

void TFormSearchTest::AskCancel() {
  if (FAsking) return;
  const bool yes = Ask(CancelQuestion());
  // Only a running search is closed. A yes given in any other stage does nothing.
  if (yes && FStage == TStage::stSearch) QDialog::reject();
}

void TFormSearchTest::keyPressEvent(QKeyEvent* AEvent) {
  // Enter steps through the stages: it starts the search, finishes it, or closes the result with
  // accept. Escape goes through reject.
  const bool enter = AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter;
  if (enter && FStage == TStage::stInstruction) StartSearch();
  else if (enter && FStage == TStage::stSearch) FinishSearch();
  else if (enter) accept();
  else if (AEvent->key() == Qt::Key_Escape) reject();
  else if (AEvent->key() == Qt::Key_Backspace || AEvent->matches(QKeySequence::Undo)) TakeBack();
  else QDialog::keyPressEvent(AEvent);
}

void TFormSearchTest::reject() {
  // During a search, closing becomes a question. In the other stages the dialog closes without
  // one.
  if (FStage == TStage::stSearch)
    AskCancel();
  else
    QDialog::reject();
}

}  // namespace kometora
