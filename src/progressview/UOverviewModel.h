// The overview's rows as a table for Qt's views: the export's columns and
// headers, the mark for no value, and a sort key per cell that sorts
// numbers as numbers, dates by date, and empty cells before all others.
#pragma once

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

#include <vector>

#include "progress/UOverview.h"

namespace kometora {

class TOverviewModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  using QAbstractTableModel::QAbstractTableModel;
  // The role whose values the sorting compares.
  static constexpr int SortRole = Qt::UserRole;

  void SetRows(std::vector<TOverviewRow> ARows);
  const std::vector<TOverviewRow>& Rows() const { return FRows; }

  int rowCount(const QModelIndex& AParent = {}) const override;
  int columnCount(const QModelIndex& AParent = {}) const override;
  QVariant data(const QModelIndex& AIndex, int ARole) const override;
  QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole) const override;

 private:
  std::vector<TOverviewRow> FRows;
};

// Sorts by SortRole with empty cells first, and keeps the rows whose name
// holds the filter text, in any letter case.
class TOverviewFilter : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  explicit TOverviewFilter(QObject* AParent = nullptr);

 protected:
  bool lessThan(const QModelIndex& ALeft, const QModelIndex& ARight) const override;
};

}  // namespace kometora
