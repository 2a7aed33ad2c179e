/*
 * Entry points the main window calls for the search test. Each checks first that the symbol
 * pictures are there, then either runs the test window modally, asks for a paper sheet's code and
 * checks it, or prints an empty sheet under a freshly made code. A paper entry reads the player's
 * stored tests before it starts, so that a sheet already entered for them goes in again only after
 * the user confirms a question.
 */
#include "searchtestview/USearchTestOpen.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QPrinter>

#include "searchtest/USearchTestStore.h"
#include "printing/UPrintJob.h"
#include "searchtestview/USearchPrint.h"
#include "searchtestview/USearchTestWindow.h"
#include "searchtest/USheet.h"
#include "searchtestview/USymbolImages.h"
#include "assets/UAssets.h"
#include "platform/UQuestionBox.h"

namespace kometora {

namespace {

void Warn(QWidget* AOwner, const QString& AText) {
  QMessageBox::warning(AOwner, QStringLiteral("Kometora"), AText);
}

// The test needs its pictures: a sheet of stand-ins would measure nothing.
bool PicturesReady(QWidget* AOwner, const TSymbolImages& AImages) {
  const QString missing = MissingPicturesText(AImages);
  if (missing.isEmpty()) return true;
  Warn(AOwner, missing);
  return false;
}

void RunWindow(QWidget* AOwner, const std::string& ADataFolder, const std::string& APlayer,
               TTestKind AKind, const TSheetCode& ACode) {
  // The context is built before the picture check, so the check looks at the same images the
  // window would use.
  TSearchTestContext context = DefaultSearchContext(ADataFolder, APlayer, AOwner);
  if (!PicturesReady(AOwner, context.Images)) return;
  // exec blocks until the window closes, and the form lives on this stack frame, so the test ends
  // with this call.
  TFormSearchTest form(std::move(context), AKind, ACode, AOwner);
  form.exec();
}

}  // namespace

QString MissingPicturesText(const TSymbolImages& AImages) {
  // The empty text is what PicturesReady reads as all pictures present.
  if (AImages.Missing().empty()) return {};
  QString text = QStringLiteral("Der Suchtest braucht diese Bilder in\n%1:\n")
                     .arg(QString::fromStdString(AImages.Folder()));
  for (const std::string& file : AImages.Missing()) text += QString::fromStdString(file) + "\n";
  return text;
}

void TakeSearchTest(QWidget* AOwner, const std::string& ADataFolder, const std::string& APlayer) {
  RunWindow(AOwner, ADataFolder, APlayer, TTestKind::tkScreen, NewSheetCode());
}

void EnterPaperSheet(QWidget* AOwner, const std::string& ADataFolder, const std::string& APlayer) {
  const std::optional<TSheetCode> code = AskSheetCode(AOwner);
  if (!code) return;
  const QString question =
      RepeatedSheetQuestion(ReadSearchTests(SearchTestFolder(ADataFolder), APlayer), *code);
  // No question means there is no earlier kept paper entry of this code. Otherwise the entry goes
  // ahead only on a yes.
  if (!question.isEmpty() && !AskNoByDefault(AOwner, question)) return;
  RunWindow(AOwner, ADataFolder, APlayer, TTestKind::tkPaper, *code);
}

QString RepeatedSheetQuestion(const std::vector<TSummaryRow>& ATests, const TSheetCode& ACode) {
  QStringList dates;
  // Only rows that KeptTests passes count, and only paper entries with the same code. Each adds
  // its date, so two earlier entries name two dates joined by ", ".
  for (const TSummaryRow& test : KeptTests(ATests))
    if (test.Kind == TTestKind::tkPaper && test.Code == ACode)
      dates << QString::fromStdString(FormatDate(test.When));
  if (dates.isEmpty()) return {};
  return QStringLiteral("Der Bogen %1 wurde für diesen Spieler schon am %2 eingetragen.\n"
                        "Möchten Sie ihn noch einmal eintragen?")
      .arg(QString::fromStdString(FormatSheetCode(ACode)), dates.join(QStringLiteral(", ")));
}

std::optional<TSheetCode> AskSheetCode(QWidget* AOwner) {
  QString text;
  // Loops until a code parses or the dialog is cancelled. The typed text comes back as the
  // default, so a mistyped code can be corrected rather than typed again.
  for (;;) {
    bool ok = false;
    text = QInputDialog::getText(AOwner, QStringLiteral("Kometora - Papierbogen eintragen"),
                                 QStringLiteral("Code des Bogens (oben auf dem Blatt):"),
                                 QLineEdit::Normal, text, &ok);
    if (!ok) return std::nullopt;
    if (auto code = ParseSheetCode(text.toStdString())) return code;
    Warn(AOwner, QStringLiteral("Diesen Code gibt es nicht. Bitte prüfen Sie ihn auf dem Blatt."));
  }
}

void PrintSearchSheet(QWidget* AOwner, const std::string& APlayer) {
  const TSymbolImages images(FindAssetsFolder());
  if (!PicturesReady(AOwner, images)) return;
  // A new code per print. The sheet is made from that code's seed and version, so the printed
  // header names the code that rebuilds this sheet when it is entered.
  const TSheetCode code = NewSheetCode();
  const std::optional<TSheet> sheet = MakeSheet(code.Seed, code.Version);
  PrintWithDialog(AOwner, QPageLayout::Landscape, [&](QPrinter& APrinter) {
    PrintEmptySheet(APrinter, *sheet, code, QString::fromStdString(APlayer), images);
  });
}

}  // namespace kometora
