#include "UStats.h"

namespace kometora {

void TFormStats::PrintTo(QPrinter&) const {}
void DrawHistoryPage(QPainter&, int, int, int, const std::string&,
                     const std::vector<TRunRec>&, const QString&,
                     const QDateTime&) {}

}  // namespace kometora
