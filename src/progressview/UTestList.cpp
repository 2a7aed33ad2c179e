/*
 * A dialog that lists every stored search test of the player, latest first. Reload reads the
 * tests, orders them, refills the table and reselects the former row index, clamped to the new
 * length. FollowChoice keeps the discard button's state and text in line with the selected row.
 * ToggleDiscard asks for a reason through the replaceable DiscardReason hook, writes the mark with
 * MarkDiscarded, and on success sets FChanged and reloads. FTests and the table rows always share
 * one index.
 */
#include "progressview/UTestList.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

#include "searchtest/USearchTestStore.h"
#include "searchtest/UMeasureTable.h"
#include "searchtestview/UDiscardQuestion.h"
#include "help/UHelp.h"
#include "records/UCalendar.h"
#include "platform/UTextFit.h"

namespace kometora {

namespace {

constexpr int Width = 900;  // pixels
constexpr int Height = 480;

// Eight columns. FillRow fills the same eight in this order.
const char* const Headers[] = {"Datum",           "Uhrzeit",          "Art",
                               "Bogen",           "CoC horizontal",   "gefunden links",
                               "gefunden rechts", "Verworfen"};

// Both parts are zero-padded to two digits, so 9:05 shows as "09:05".
QString TimeText(const TDateTime& AWhen) {
  return QStringLiteral("%1:%2")
      .arg(AWhen.Hour, 2, 10, QLatin1Char('0'))
      .arg(AWhen.Minute, 2, 10, QLatin1Char('0'));
}

// Passes the length explicitly, because a string_view need not end in a null character.
QString Text(std::string_view AText) {
  return QString::fromUtf8(AText.data(), qsizetype(AText.size()));
}

}  // namespace

TFormTestList::TFormTestList(const std::string& ATestFolder, const std::string& APlayer,
                             QWidget* AOwner)
    : QDialog(AOwner), FTestFolder(ATestFolder), FPlayer(APlayer) {
  setWindowTitle(
      QStringLiteral("Kometora - Suchtests von %1").arg(QString::fromStdString(APlayer)));
  // Default hooks: the program's discard question and a warning box. They are public members, so
  // callers may replace them after construction.
  DiscardReason = [this] { return AskDiscardReason(this); };
  Inform = [this](const QString& AText) {
    QMessageBox::warning(this, QStringLiteral("Kometora"), AText);
  };
  // The column count comes from the Headers array, so adding a header adds a column.
  Table = new QTableWidget(0, int(std::size(Headers)), this);
  for (int c = 0; c < Table->columnCount(); ++c)
    Table->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf8(Headers[c])));
  Table->setSelectionBehavior(QAbstractItemView::SelectRows);
  Table->setSelectionMode(QAbstractItemView::SingleSelection);
  Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Table->verticalHeader()->hide();
  Table->horizontalHeader()->setStretchLastSection(true);
  ButtonDiscard = new QPushButton(DiscardCaption(false), this);
  ButtonClose = new QPushButton(QStringLiteral("Schließen"), this);
  ButtonDiscard->setAutoDefault(false);
  auto* bar = new QHBoxLayout;
  bar->addWidget(ButtonDiscard);
  bar->addStretch(1);
  bar->addWidget(ButtonClose);
  auto* column = new QVBoxLayout(this);
  column->addWidget(Table, 1);
  column->addLayout(bar);
  connect(ButtonDiscard, &QPushButton::clicked, this, [this] { ToggleDiscard(); });
  // Close accepts. The owner reads Changed after exec in either case.
  connect(ButtonClose, &QPushButton::clicked, this, &QDialog::accept);
  connect(Table, &QTableWidget::itemSelectionChanged, this, [this] { FollowChoice(); });
  resize(Width, Height);
  AddHelpKey(this, THelpPage::hpProgress);
  // Runs last, because Reload and FollowChoice need Table and ButtonDiscard.
  Reload();
  Table->setFocus();
}

void TFormTestList::Reload() {
  // Remembers the row index before reloading, with no selection taken as row 0. Example: row 5 was
  // chosen and the list shrinks to 3 tests, so row 2 is selected.
  const int chosen = std::max(0, Table->currentRow());
  FTests = ReadSearchTests(FTestFolder, FPlayer);
  SortByWhen(FTests);
  // Reversing SortByWhen's order gives the latest first, as FTests and the rows keep it.
  std::reverse(FTests.begin(), FTests.end());
  Table->setRowCount(int(FTests.size()));
  for (int row = 0; row < int(FTests.size()); ++row) FillRow(row, FTests[std::size_t(row)]);
  Table->resizeColumnsToContents();
  if (!FTests.empty()) Table->selectRow(std::min(chosen, int(FTests.size()) - 1));
  // Called directly, because an empty table selects nothing and the button must still be disabled.
  FollowChoice();
}

void TFormTestList::FillRow(int ARow, const TSummaryRow& ATest) {
  const QString cells[] = {
      QString::fromStdString(FormatDate(ATest.When)), TimeText(ATest.When),
      Text(TestKindName(ATest.Kind)), QString::fromStdString(FormatSheetCode(ATest.Code)),
      Text(CocText(ATest.Measures.CocX)), QString::number(ATest.Measures.FoundLeft),
      QString::number(ATest.Measures.FoundRight),
      ATest.Discarded ? DiscardedNote(*ATest.Discarded) : QString()};
  for (int c = 0; c < int(std::size(cells)); ++c) {
    auto* item = new QTableWidgetItem(cells[c]);
    // Columns 4 to 6 hold figures, so they are right-aligned.
    if (c >= 4 && c <= 6) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Table->setItem(ARow, c, item);
  }
}

// The button says what it does to the chosen test.
void TFormTestList::FollowChoice() {
  const int row = Table->currentRow();
  const bool chosen = row >= 0 && row < int(FTests.size());
  ButtonDiscard->setEnabled(chosen);
  // The caption shows whether the chosen test is discarded, and with no valid row it falls back to
  // the discard wording.
  ButtonDiscard->setText(DiscardCaption(chosen && FTests[std::size_t(row)].Discarded));
}

void TFormTestList::ToggleDiscard() {
  const int row = Table->currentRow();
  if (row < 0 || row >= int(FTests.size())) return;
  // Copied, because the Reload below replaces FTests.
  const TSummaryRow test = FTests[std::size_t(row)];
  std::optional<TDiscard> mark;
  if (!test.Discarded) {
    const std::optional<TDiscardReason> reason = DiscardReason();
    // Cancelling the reason question writes nothing.
    if (!reason) return;
    // Discarding stamps the mark with the current time. Restoring passes an empty mark.
    mark = DiscardedAt(std::chrono::system_clock::now(), *reason);
  }
  const TStoreResult result = MarkDiscarded(FTestFolder, FPlayer, test, mark);
  // On failure, the message is shown and FChanged stays as it was, so the progress dialog does not
  // reread.
  if (!result.Stored) {
    Inform(QString::fromStdString(result.Message));
    return;
  }
  FChanged = true;
  Reload();
}

}  // namespace kometora
