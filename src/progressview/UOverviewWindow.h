// "Übersicht": every player in one table that sorts by any column and
// filters by name as one types; a double click opens the player's course,
// "Exportieren…" writes the table as a CSV. Everything works from the
// keyboard too: Enter in the filter opens the chosen row (or the only one
// left), Down moves into the table, and a choice of column sorts it. The files are read on a worker
// thread (only the reading: the rows reach the table in the window's
// thread), with a progress bar once reading takes longer than half a second.
#pragma once

#include <QDialog>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "progress/UOverview.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QThread;
class QTimer;

namespace kometora {

class TOverviewModel;
class TOverviewFilter;

struct TOverviewContext {
  std::string DataFolder;  // ends in "/"
  std::vector<std::string> Players;
  TDateTime Today;
  // A double click on a player's row.
  std::function<void(const std::string& APlayer)> OpenPlayer;
  // The CSV file to write; empty when the user gives up. Empty: a file dialog.
  std::function<QString()> ExportFile;
  // Reads the rows; empty: ReadOverview of the data folder. Runs on the worker.
  std::function<std::vector<TOverviewRow>(const TRowsRead&)> Read;
};

class TFormOverview : public QDialog {
  Q_OBJECT

 public:
  // Reading shows no bar this long, in ms: most wards are read by then.
  static constexpr int QuietReadingMs = 500;

  explicit TFormOverview(TOverviewContext AContext, QWidget* AOwner = nullptr);
  ~TFormOverview() override;

  bool Reading() const;
  TOverviewModel& Model() const { return *FModel; }
  TOverviewFilter& Filter() const { return *FFilter; }

  QLineEdit* EditFilter = nullptr;
  QComboBox* ComboSort = nullptr;
  QCheckBox* CheckDescending = nullptr;
  QTableView* Table = nullptr;
  QProgressBar* BarReading = nullptr;
  QLabel* LabelStatus = nullptr;
  QPushButton* ButtonExport = nullptr;
  QPushButton* ButtonClose = nullptr;

 private:
  void CreateControls();
  void StartReading();
  void ShowRows();
  void ShowProgress();
  void ShowCount();
  void OpenRow(const QModelIndex& AIndex);
  void OpenChosenRow();
  void EnterTable();
  void SortByChoice();
  void ShowSortChoice(int AColumn, Qt::SortOrder AOrder);
  void Export();
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

  TOverviewContext FContext;
  TOverviewModel* FModel = nullptr;
  TOverviewFilter* FFilter = nullptr;
  QThread* FReader = nullptr;
  QTimer* FProgressTimer = nullptr;
  QString FExported;  // where the last export went, shown below the table
  std::vector<TOverviewRow> FRead;       // written by the worker until it ends
  std::atomic<std::size_t> FRowsRead{0};
  std::atomic<bool> FStop{false};        // the window closes before reading ends
};

}  // namespace kometora
