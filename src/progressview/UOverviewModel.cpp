/*
 * Turns each overview row into table cells through one function per export column, each giving the
 * shown text and a sort key. data builds the cell anew on every call for the display or sort role;
 * nothing is cached beyond the rows. TOverviewFilter sorts on those keys, putting invalid keys
 * first, comparing string keys by locale and all others as doubles. It filters on the name column
 * without regard to case.
 */
#include "progressview/UOverviewModel.h"

#include <array>
#include <limits>

#include "records/UCalendar.h"
#include "progress/UOverviewExport.h"
#include "searchtest/UMeasureTable.h"
#include "base/UNumberText.h"

namespace kometora {

namespace {

using R = TOverviewRow;

// What a cell shows and how it sorts; an empty figure gives an invalid sort key.
struct TCell {
  QString Text;
  QVariant Key;
};

QString Q(const std::string& AText) { return QString::fromStdString(AText); }
QString NoValue() { return Q(std::string(NoValueText)); }

template <typename T>
TCell Count(const std::optional<T>& AValue) {
  // An empty count shows the mark for no value and has an invalid key, so lessThan puts it before
  // every number.
  if (!AValue) return {NoValue(), {}};
  return {QString::number(*AValue), QVariant(double(*AValue))};
}

// A player who never trained or was never tested reads so: the date says
// "nie" and sorts before every day, and a test's figures stay blank; the
// mark for no value stays for files that cannot be read.
TCell Date(const std::optional<TDateTime>& AValue, TDataState AState) {
  // The lowest double sorts "nie" before every real day, yet after an unreadable date, whose key
  // is invalid and so comes first of all.
  if (!AValue && AState == TDataState::dsNone)
    return {QStringLiteral("nie"), QVariant(std::numeric_limits<double>::lowest())};
  if (!AValue) return {NoValue(), {}};
  return {Q(FormatDate(*AValue)), QVariant(double(DayNumber(*AValue)))};
}

// Sorted by the value itself, not by its text.
TCell Figure(const std::optional<double>& AValue,
             std::string (*AText)(const std::optional<double>&)) {
  // The text comes from AText, but the key is the raw double, so how a figure is written never
  // changes the order.
  return {Q(AText(AValue)), AValue ? QVariant(*AValue) : QVariant()};
}

TCell Side(const std::optional<bool>& ARight) {
  // The key is the side's own text, a string, so lessThan compares it by locale; a missing side
  // gives an invalid key.
  return {Q(SideText(ARight)), ARight ? QVariant(Q(SideText(ARight))) : QVariant()};
}

TCell BlankIfNever(TCell ACell, TDataState AState) {
  // A player never tested gets empty text and an invalid key. A tested player whose figure is
  // missing still shows the mark for no value.
  return AState == TDataState::dsNone ? TCell{} : ACell;
}

// In the export's column order.
constexpr std::array<TCell (*)(const R&), OverviewColumnCount> Cells{{
    [](const R& A) { return TCell{Q(A.Name), Q(A.Name).toLower()}; },
    [](const R& A) { return Side(A.RightNeglect); },
    [](const R& A) { return Date(A.LastTraining, A.Training); },
    [](const R& A) { return Count(A.MinutesLast7); },
    [](const R& A) { return Count(A.MinutesLast28); },
    [](const R& A) { return Count(A.Runs); },
    [](const R& A) { return Date(A.LastTest, A.Testing); },
    [](const R& A) { return BlankIfNever(Count(A.LastFound), A.Testing); },
    [](const R& A) { return BlankIfNever(Figure(A.LastCoc, &CocText), A.Testing); },
    [](const R& A) { return BlankIfNever(Figure(A.ScreenChange, &CocChangeText), A.Testing); },
    [](const R& A) { return BlankIfNever(Figure(A.PaperChange, &CocChangeText), A.Testing); },
}};

// Rebuilt on each call; headerData guards against fewer headers than sections.
QStringList Headers() { return QString::fromStdString(OverviewHeader()).split(QLatin1Char(';')); }

}  // namespace

void TOverviewModel::SetRows(std::vector<TOverviewRow> ARows) {
  // A full reset tells the views and the proxy that every row may have changed, so sorting and
  // filtering run again over the new rows.
  beginResetModel();
  FRows = std::move(ARows);
  endResetModel();
}

int TOverviewModel::rowCount(const QModelIndex& AParent) const {
  // A flat table: a valid parent has no children.
  return AParent.isValid() ? 0 : int(FRows.size());
}

int TOverviewModel::columnCount(const QModelIndex& AParent) const {
  return AParent.isValid() ? 0 : int(Cells.size());
}

QVariant TOverviewModel::data(const QModelIndex& AIndex, int ARole) const {
  if (!AIndex.isValid() || AIndex.row() >= rowCount() || AIndex.column() >= columnCount()) return {};
  // The first two columns, name and side, stay left-aligned; all later columns hold counts, dates
  // and figures.
  if (ARole == Qt::TextAlignmentRole && AIndex.column() > 1)
    return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  if (ARole != Qt::DisplayRole && ARole != SortRole) return {};
  // Both roles build the whole cell and keep only the part they were asked for.
  const TCell cell = Cells[AIndex.column()](FRows[AIndex.row()]);
  return ARole == SortRole ? cell.Key : QVariant(cell.Text);
}

QVariant TOverviewModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const {
  if (AOrientation != Qt::Horizontal || ARole != Qt::DisplayRole) return {};
  const QStringList headers = Headers();
  return ASection < headers.size() ? QVariant(headers[ASection]) : QVariant();
}

TOverviewFilter::TOverviewFilter(QObject* AParent) : QSortFilterProxyModel(AParent) {
  setSortRole(TOverviewModel::SortRole);
  setFilterKeyColumn(0);
  setFilterCaseSensitivity(Qt::CaseInsensitive);
}

bool TOverviewFilter::lessThan(const QModelIndex& ALeft, const QModelIndex& ARight) const {
  const QVariant left = ALeft.data(TOverviewModel::SortRole);
  const QVariant right = ARight.data(TOverviewModel::SortRole);
  // With one invalid key, only "invalid < valid" is true. Two invalid keys are equal, since both
  // orders return false.
  if (!left.isValid() || !right.isValid()) return !left.isValid() && right.isValid();
  // Every column's keys are of one kind (the name and side give strings, all other columns
  // doubles) or invalid, so checking the left key is enough.
  if (left.typeId() == QMetaType::QString)
    return QString::localeAwareCompare(left.toString(), right.toString()) < 0;
  return left.toDouble() < right.toDouble();
}

}  // namespace kometora
