// "Suchtests" of "Fortschritt": every stored test of the player in a table,
// the latest first, where a test is discarded with a reason or restored.
// Nothing is deleted: the mark goes into the test's summary line.
#pragma once

#include <QDialog>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "searchtest/USummaryFile.h"

class QPushButton;
class QTableWidget;

namespace kometora {

class TFormTestList : public QDialog {
  Q_OBJECT

 public:
  // ATestFolder ends in "/" ("…/Suchtests/").
  TFormTestList(const std::string& ATestFolder, const std::string& APlayer,
                QWidget* AOwner = nullptr);

  // The reason chosen when a test is discarded (nothing: not discarded),
  // and where a refusal is told; the program's boxes unless set.
  std::function<std::optional<TDiscardReason>()> DiscardReason;
  std::function<void(const QString&)> Inform;

  // Discards the chosen test, or restores it when it is discarded.
  void ToggleDiscard();
  // Whether a test was discarded or restored here.
  bool Changed() const { return FChanged; }
  const std::vector<TSummaryRow>& Tests() const { return FTests; }

  QTableWidget* Table = nullptr;
  QPushButton* ButtonDiscard = nullptr;
  QPushButton* ButtonClose = nullptr;

 private:
  void Reload();
  void FillRow(int ARow, const TSummaryRow& ATest);
  void FollowChoice();

  std::string FTestFolder;
  std::string FPlayer;
  std::vector<TSummaryRow> FTests;  // the latest first, as the rows
  bool FChanged = false;
};

}  // namespace kometora
