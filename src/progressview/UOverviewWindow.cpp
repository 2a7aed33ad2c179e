#include "progressview/UOverviewWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QKeyEvent>
#include <QScreen>
#include <QStandardPaths>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <cstring>

#include "help/UHelp.h"
#include "progress/UOverviewExport.h"
#include "progressview/UOverviewModel.h"
#include "platform/UUiFont.h"

namespace kometora {

namespace {

using TReadRows = std::function<std::vector<TOverviewRow>(const TRowsRead&)>;

// Nothing may leave the worker: when reading fails as a whole, every player
// shows as unreadable.
std::vector<TOverviewRow> ReadOrUnreadable(const TReadRows& ARead, const TRowsRead& AOnRow,
                                           const std::vector<std::string>& APlayers) noexcept {
  try {
    return ARead(AOnRow);
  } catch (...) {
  }
  std::vector<TOverviewRow> rows;
  try {
    for (const std::string& player : APlayers) rows.push_back(UnreadableRow(player));
  } catch (...) {  // no memory even for that: the window shows no rows
  }
  return rows;
}

constexpr int DesignWidth = 1100;  // pixels
constexpr int DesignHeight = 640;
constexpr int FontPixels = 13;
constexpr int ProgressTickMs = 100;

// Offered in the user's documents, where a therapist looks for it again.
QString AskExportFile(QWidget* AOwner) {
  const QDir documents(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
  return QFileDialog::getSaveFileName(AOwner, QStringLiteral("Übersicht exportieren"),
                                      documents.filePath(QStringLiteral("Übersicht.csv")),
                                      QStringLiteral("CSV-Dateien (*.csv)"));
}

bool IsEnter(const QKeyEvent& AKey) {
  return AKey.key() == Qt::Key_Return || AKey.key() == Qt::Key_Enter;
}

QStringList Headers(const QAbstractItemModel& AModel) {
  QStringList headers;
  for (int c = 0; c < AModel.columnCount(); ++c)
    headers << AModel.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
  return headers;
}

}  // namespace

TFormOverview::TFormOverview(TOverviewContext AContext, QWidget* AOwner)
    : QDialog(AOwner), FContext(std::move(AContext)) {
  setWindowTitle(QStringLiteral("Kometora - Übersicht"));
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  setFont(UiFont(FontPixels));
  CreateControls();
  QSize size(DesignWidth, DesignHeight);
  if (const QScreen* shown = screen()) size = size.boundedTo(shown->availableSize());
  resize(size);
  EditFilter->setFocus();  // the name is typed at once
  AddHelpKey(this, THelpPage::hpOverview);
  StartReading();
}

TFormOverview::~TFormOverview() {
  FStop = true;
  if (FReader != nullptr) FReader->wait();
}

void TFormOverview::CreateControls() {
  EditFilter = new QLineEdit(this);
  EditFilter->setPlaceholderText(QStringLiteral("Name suchen"));
  EditFilter->setClearButtonEnabled(true);
  FModel = new TOverviewModel(this);
  FFilter = new TOverviewFilter(this);
  FFilter->setSourceModel(FModel);
  ComboSort = new QComboBox(this);
  ComboSort->addItems(Headers(*FModel));
  CheckDescending = new QCheckBox(QStringLiteral("&absteigend"), this);
  Table = new QTableView(this);
  Table->setModel(FFilter);
  Table->setSortingEnabled(true);
  Table->sortByColumn(0, Qt::AscendingOrder);
  Table->setSelectionBehavior(QAbstractItemView::SelectRows);
  Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Table->verticalHeader()->hide();
  Table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  Table->horizontalHeader()->setStretchLastSection(true);
  BarReading = new QProgressBar(this);
  BarReading->hide();
  LabelStatus = new QLabel(this);
  ButtonExport = new QPushButton(QStringLiteral("&Exportieren…"), this);
  ButtonClose = new QPushButton(QStringLiteral("Schließen"), this);
  // No default button: Enter opens a player and never closes the window.
  ButtonExport->setAutoDefault(false);
  ButtonClose->setAutoDefault(false);
  auto* nameLabel = new QLabel(QStringLiteral("&Name:"), this);
  nameLabel->setBuddy(EditFilter);
  auto* sortLabel = new QLabel(QStringLiteral("&Sortieren nach:"), this);
  sortLabel->setBuddy(ComboSort);
  auto* top = new QHBoxLayout;
  top->addWidget(nameLabel);
  top->addWidget(EditFilter, 1);
  top->addWidget(sortLabel);
  top->addWidget(ComboSort);
  top->addWidget(CheckDescending);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(LabelStatus, 1);
  bottom->addWidget(BarReading, 1);
  bottom->addWidget(ButtonExport);
  bottom->addWidget(ButtonClose);
  auto* column = new QVBoxLayout(this);
  column->addLayout(top);
  column->addWidget(Table, 1);
  column->addLayout(bottom);
  // Tab goes from the name on to its rows, the sorting after them.
  setTabOrder(EditFilter, Table);
  setTabOrder(Table, ComboSort);
  setTabOrder(ComboSort, CheckDescending);
  connect(EditFilter, &QLineEdit::textChanged, this, [this](const QString& AText) {
    FFilter->setFilterFixedString(AText);
    ShowCount();
  });
  connect(EditFilter, &QLineEdit::returnPressed, this, &TFormOverview::OpenChosenRow);
  EditFilter->installEventFilter(this);
  Table->installEventFilter(this);
  // A double click; Enter is taken in eventFilter so that it goes no further.
  connect(Table, &QTableView::doubleClicked, this, &TFormOverview::OpenRow);
  connect(ComboSort, &QComboBox::activated, this, &TFormOverview::SortByChoice);
  connect(CheckDescending, &QCheckBox::toggled, this, &TFormOverview::SortByChoice);
  connect(Table->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
          &TFormOverview::ShowSortChoice);
  connect(ButtonExport, &QPushButton::clicked, this, &TFormOverview::Export);
  connect(ButtonClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormOverview::StartReading() {
  ButtonExport->setEnabled(false);
  LabelStatus->setText(QStringLiteral("Lese die Dateien …"));
  BarReading->setRange(0, int(FContext.Players.size()));
  const TRowsRead onRow = [this](std::size_t ARows) {
    FRowsRead = ARows;
    return !FStop;
  };
  auto read = FContext.Read ? FContext.Read
                            : [folder = FContext.DataFolder, players = FContext.Players,
                               today = FContext.Today](const TRowsRead& AOnRow) {
                                return ReadOverview(folder, players, today, AOnRow);
                              };
  FReader = QThread::create([this, read, onRow, players = FContext.Players] {
    FRead = ReadOrUnreadable(read, onRow, players);
  });
  FReader->setParent(this);  // deleted with the window, after the wait in its destructor
  connect(FReader, &QThread::finished, this, &TFormOverview::ShowRows);
  FProgressTimer = new QTimer(this);
  FProgressTimer->setInterval(ProgressTickMs);
  connect(FProgressTimer, &QTimer::timeout, this, &TFormOverview::ShowProgress);
  QTimer::singleShot(QuietReadingMs, this, [this] {
    if (!Reading()) return;
    BarReading->show();
    ShowProgress();
    FProgressTimer->start();
  });
  FReader->start();
}

bool TFormOverview::Reading() const { return FReader != nullptr && !FReader->isFinished(); }

void TFormOverview::ShowProgress() { BarReading->setValue(int(FRowsRead.load())); }

void TFormOverview::ShowRows() {
  FProgressTimer->stop();
  BarReading->hide();
  FModel->SetRows(std::move(FRead));
  ButtonExport->setEnabled(true);
  ShowCount();
  Table->resizeColumnsToContents();
}

// The players the table shows, of how many, and where the last export went.
void TFormOverview::ShowCount() {
  if (!ButtonExport->isEnabled()) return;  // still reading
  const int shown = FFilter->rowCount(), all = FModel->rowCount();
  QString text = shown == all ? QStringLiteral("%1 Spieler").arg(all)
                              : QStringLiteral("%1 von %2 Spielern").arg(shown).arg(all);
  if (!FExported.isEmpty()) text += QStringLiteral("  ·  Exportiert nach %1").arg(FExported);
  LabelStatus->setText(text);
}

void TFormOverview::OpenRow(const QModelIndex& AIndex) {
  const QModelIndex row = FFilter->mapToSource(AIndex);
  if (!row.isValid() || !FContext.OpenPlayer) return;
  FContext.OpenPlayer(FModel->Rows()[row.row()].Name);
}

// Enter in the filter: the row chosen in the table, or the only one left.
void TFormOverview::OpenChosenRow() {
  const QModelIndex current = Table->currentIndex();
  if (current.isValid() && Table->selectionModel()->isRowSelected(current.row(), {}))
    OpenRow(current);
  else if (FFilter->rowCount() == 1)
    OpenRow(FFilter->index(0, 0));
}

void TFormOverview::EnterTable() {
  if (FFilter->rowCount() == 0) return;
  Table->setFocus();
  if (!Table->selectionModel()->hasSelection()) Table->selectRow(0);
}

void TFormOverview::SortByChoice() {
  Table->sortByColumn(ComboSort->currentIndex(),
                      CheckDescending->isChecked() ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// A click on a header shows its column and order in the choice.
void TFormOverview::ShowSortChoice(int AColumn, Qt::SortOrder AOrder) {
  const QSignalBlocker blockCombo(ComboSort), blockCheck(CheckDescending);
  ComboSort->setCurrentIndex(AColumn);
  CheckDescending->setChecked(AOrder == Qt::DescendingOrder);
}

// Enter opens a row and ends there: passed on, it would reach the dialog's
// buttons. Down in the filter goes on in the table.
bool TFormOverview::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AEvent->type() != QEvent::KeyPress) return QDialog::eventFilter(AWatched, AEvent);
  const auto& key = static_cast<const QKeyEvent&>(*AEvent);
  if (AWatched == EditFilter && key.key() == Qt::Key_Down) {
    EnterTable();
    return true;
  }
  if (AWatched == Table && IsEnter(key)) {
    if (Table->currentIndex().isValid()) OpenRow(Table->currentIndex());
    return true;
  }
  return QDialog::eventFilter(AWatched, AEvent);
}

// The export holds every row in the order read, whatever is filtered or
// sorted on the screen: the file is for the records, not a screen copy.
void TFormOverview::Export() {
  const QString file = FContext.ExportFile ? FContext.ExportFile() : AskExportFile(this);
  if (file.isEmpty()) return;
  if (!WriteOverviewCsv(file.toStdString(), FModel->Rows())) {
    QMessageBox::warning(this, QStringLiteral("Kometora"),
                         QStringLiteral("%1 konnte nicht geschrieben werden: %2")
                             .arg(file, QString::fromLocal8Bit(std::strerror(errno))));
    return;
  }
  FExported = QDir::toNativeSeparators(file);
  ShowCount();
}

}  // namespace kometora
