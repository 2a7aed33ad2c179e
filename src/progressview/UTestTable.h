// The tests of the period as a table for the printed report: date, kind,
// horizontal CoC and the targets found on each side; a discarded test in
// one line with its reason. Where the box cannot
// hold every test, the latest are shown and a last line says how many
// earlier ones were left out.
#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

#include <vector>

#include "searchtest/USummaryFile.h"

class QPainter;

namespace kometora {

QString TestTableTitle();
// The table's cells, the header first; tests by date.
std::vector<std::vector<QString>> TestTableCells(const std::vector<TSummaryRow>& ATests);

void DrawTestTable(QPainter& APainter, const QRectF& ABox, const QFont& AFont,
                   const std::vector<TSummaryRow>& ATests);

}  // namespace kometora
