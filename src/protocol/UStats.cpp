#include "UStats.h"

#include <QPainter>

namespace kometora {

void TPaintBox::paintEvent(QPaintEvent*) {}
void TInfoLabel::SetText(const QString& AText) { FText = AText; }
void TInfoLabel::paintEvent(QPaintEvent*) {}
TFormStats::TFormStats(QWidget* AOwner) : QDialog(AOwner) {}
void TFormStats::Execute(QWidget*, const std::string&) {}
void TFormStats::LoadHistory(const std::string& APlayer) { FPlayer = APlayer; }
void TFormStats::LoadHistoryFile(const std::string& APlayer, const std::string&) { FPlayer = APlayer; }
void TFormStats::FormResize() {}
void TFormStats::ButtonProtocolClick() {}
void TFormStats::ButtonPrintClick() {}
void TFormStats::resizeEvent(QResizeEvent*) {}

}  // namespace kometora
