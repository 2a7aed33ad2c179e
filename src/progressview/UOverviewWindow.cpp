#include "progressview/UOverviewWindow.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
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

QString AskExportFile(QWidget* AOwner) {
  return QFileDialog::getSaveFileName(AOwner, QStringLiteral("Übersicht exportieren"),
                                      QStringLiteral("Übersicht.csv"),
                                      QStringLiteral("CSV-Dateien (*.csv)"));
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
  ButtonExport->setAutoDefault(false);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("Name:"), this));
  top->addWidget(EditFilter, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(LabelStatus, 1);
  bottom->addWidget(BarReading, 1);
  bottom->addWidget(ButtonExport);
  bottom->addWidget(ButtonClose);
  auto* column = new QVBoxLayout(this);
  column->addLayout(top);
  column->addWidget(Table, 1);
  column->addLayout(bottom);
  connect(EditFilter, &QLineEdit::textChanged, FFilter,
          &QSortFilterProxyModel::setFilterFixedString);
  // A double click, or Enter on the row with the focus.
  connect(Table, &QTableView::activated, this, &TFormOverview::OpenRow);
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
  LabelStatus->setText(QStringLiteral("%1 Spieler").arg(FModel->rowCount()));
  ButtonExport->setEnabled(true);
  Table->resizeColumnsToContents();
}

void TFormOverview::OpenRow(const QModelIndex& AIndex) {
  const QModelIndex row = FFilter->mapToSource(AIndex);
  if (!row.isValid() || !FContext.OpenPlayer) return;
  FContext.OpenPlayer(FModel->Rows()[row.row()].Name);
}

// The export holds every row in the order read, whatever is filtered or
// sorted on the screen: the file is for the records, not a screen copy.
void TFormOverview::Export() {
  const QString file = FContext.ExportFile ? FContext.ExportFile() : AskExportFile(this);
  if (file.isEmpty()) return;
  if (!WriteOverviewCsv(file.toStdString(), FModel->Rows()))
    QMessageBox::warning(this, QStringLiteral("Kometora"),
                         QStringLiteral("%1 konnte nicht geschrieben werden: %2")
                             .arg(file, QString::fromLocal8Bit(std::strerror(errno))));
}

}  // namespace kometora
