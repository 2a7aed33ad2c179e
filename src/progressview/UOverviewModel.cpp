#include "progressview/UOverviewModel.h"

#include <array>
#include <limits>

#include "progress/UCalendar.h"
#include "progress/UOverviewExport.h"
#include "progressview/UChartText.h"

namespace kometora {

namespace {

using R = TOverviewRow;

// What a cell shows and how it sorts; an empty figure gives an invalid sort key.
struct TCell {
  QString Text;
  QVariant Key;
};

template <typename T>
TCell Count(const std::optional<T>& AValue) {
  if (!AValue) return {EmptyFigureText(), {}};
  return {QString::number(*AValue), QVariant(double(*AValue))};
}

// A player who never trained or was never tested reads so: the date says
// "nie" and sorts before every day, and a test's figures stay blank; "—"
// stays for files that cannot be read.
TCell Date(const std::optional<TDateTime>& AValue, TDataState AState) {
  if (!AValue && AState == TDataState::dsNone)
    return {QStringLiteral("nie"), QVariant(std::numeric_limits<double>::lowest())};
  if (!AValue) return {EmptyFigureText(), {}};
  return {QString::fromStdString(FormatDate(*AValue)), QVariant(double(DayNumber(*AValue)))};
}

TCell Coc(const std::optional<double>& AValue) {
  return {DecimalText(AValue, 2), AValue ? QVariant(*AValue) : QVariant()};
}

TCell Signed(const std::optional<double>& AValue) {
  TCell cell = Coc(AValue);
  if (AValue && *AValue > 0) cell.Text.prepend(QLatin1Char('+'));
  return cell;
}

TCell BlankIfNever(TCell ACell, TDataState AState) {
  return AState == TDataState::dsNone ? TCell{} : ACell;
}

// In the export's column order.
constexpr std::array<TCell (*)(const R&), 8> Cells{{
    [](const R& A) { return TCell{QString::fromStdString(A.Name), QString::fromStdString(A.Name).toLower()}; },
    [](const R& A) { return Date(A.LastTraining, A.Training); },
    [](const R& A) { return Count(A.MinutesLast7); },
    [](const R& A) { return Count(A.MinutesLast28); },
    [](const R& A) { return Count(A.Runs); },
    [](const R& A) { return Date(A.LastTest, A.Testing); },
    [](const R& A) { return BlankIfNever(Coc(A.LastCoc), A.Testing); },
    [](const R& A) { return BlankIfNever(Signed(A.CocChange), A.Testing); },
}};

QStringList Headers() { return QString::fromStdString(OverviewHeader()).split(QLatin1Char(';')); }

}  // namespace

void TOverviewModel::SetRows(std::vector<TOverviewRow> ARows) {
  beginResetModel();
  FRows = std::move(ARows);
  endResetModel();
}

int TOverviewModel::rowCount(const QModelIndex& AParent) const {
  return AParent.isValid() ? 0 : int(FRows.size());
}

int TOverviewModel::columnCount(const QModelIndex& AParent) const {
  return AParent.isValid() ? 0 : int(Cells.size());
}

QVariant TOverviewModel::data(const QModelIndex& AIndex, int ARole) const {
  if (!AIndex.isValid() || AIndex.row() >= rowCount() || AIndex.column() >= columnCount()) return {};
  if (ARole == Qt::TextAlignmentRole && AIndex.column() > 0)
    return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  if (ARole != Qt::DisplayRole && ARole != SortRole) return {};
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
  if (!left.isValid() || !right.isValid()) return !left.isValid() && right.isValid();
  if (left.typeId() == QMetaType::QString)
    return QString::localeAwareCompare(left.toString(), right.toString()) < 0;
  return left.toDouble() < right.toDouble();
}

}  // namespace kometora
