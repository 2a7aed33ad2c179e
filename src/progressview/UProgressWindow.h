// "Fortschritt": one player's course in a window of its own, the period
// chosen at the top, the panels below, the report to print, and the list
// of the tests where one is discarded or restored.
#pragma once

#include <QDialog>

#include <functional>
#include <memory>
#include <string>

#include "progress/UPlayerProgress.h"
#include "progress/UProgressCourse.h"
#include "progressview/UProgressPage.h"
#include "searchtestview/USymbolImages.h"

class QComboBox;
class QPushButton;

namespace kometora {

class TProgressView;

struct TProgressContext {
  std::string DataFolder;    // ends in "/"
  std::string AssetsFolder;  // ends in "/"
  std::string Player;
  TDateTime Today;
  // Prints the report; empty: through the printer dialog.
  std::function<void(const TProgressPageData&, const TSymbolImages&)> Print;
};

class TFormProgress : public QDialog {
  Q_OBJECT

 public:
  explicit TFormProgress(TProgressContext AContext, QWidget* AOwner = nullptr);
  ~TFormProgress() override;

  void SetPeriod(TPeriod APeriod);
  // "Suchtests …": the list of the tests; the course follows what it changed.
  void ShowTests();
  // Reads the player's files again and shows the same period; a change of
  // period alone reads nothing.
  void Reread();
  const TProgressCourse& Course() const { return *FCourse; }
  const TProgressPageData& PageData() const { return *FData; }

  QComboBox* ComboPeriod = nullptr;
  QPushButton* ButtonPrint = nullptr;
  QPushButton* ButtonTests = nullptr;
  QPushButton* ButtonClose = nullptr;
  TProgressView* View = nullptr;

 private:
  void CreateControls();
  void ReadFiles();
  void PrintReport();

  TProgressContext FContext;
  TPlayerProgress FProgress;  // as read, for every period
  TDetailsByName FSheets;     // the sheets any period sets side by side
  TSymbolImages FImages;
  std::unique_ptr<TProgressCourse> FCourse;
  std::unique_ptr<TProgressPageData> FData;
};

}  // namespace kometora
