#include "UStats.h"

#include <QFont>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPainter>
#include <QPalette>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QResizeEvent>
#include <exception>
#include <memory>

#include "UPainterCanvas.h"
#include "UProtocol.h"
#include "UProtocolOpen.h"
#include "UUiFont.h"

namespace kometora {

namespace {

constexpr int PanelHeight = 44;
constexpr int DesignWidth = 1000;

void SetBackground(QWidget* AWidget, const QColor& AColor) {
  AWidget->setAutoFillBackground(true);
  QPalette palette = AWidget->palette();
  palette.setColor(QPalette::Window, AColor);
  AWidget->setPalette(palette);
}

QPushButton* Button(QWidget* AParent, const QString& AText, int AX, int AWidth) {
  auto* button = new QPushButton(AText, AParent);
  button->setGeometry(AX, 8, AWidth, 28);
  button->setAutoDefault(false);
  return button;
}

}  // namespace

void TPaintBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (OnPaint) OnPaint(painter);
}

void TInfoLabel::SetText(const QString& AText) {
  FText = AText;
  update();
}

void TInfoLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QString shown = fontMetrics().elidedText(FText, Qt::ElideRight, width());
  painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

TFormStats::TFormStats(QWidget* AOwner) : QDialog(AOwner) {
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  setFont(UiFont(13));
  SetBackground(this, Qt::white);
  CreateControls();
  resize(DesignWidth, 700);
  setMinimumSize(700, 420);
}

void TFormStats::CreateControls() {
  PaintBoxScore = new TPaintBox(this);
  PaintBoxScore->OnPaint = [this](QPainter& APainter) {
    PaintChart(APainter, *PaintBoxScore, ScoreChartTitle, false, ScoreBarColor);
  };
  PaintBoxExploded = new TPaintBox(this);
  PaintBoxExploded->OnPaint = [this](QPainter& APainter) {
    PaintChart(APainter, *PaintBoxExploded, ExplodedChartTitle, true, ExplodedBarColor);
  };
  PanelBottom = new QWidget(this);
  SetBackground(PanelBottom, QColor(0xF0, 0xF0, 0xF0));
  LabelInfo = new TInfoLabel(PanelBottom);
  ButtonProtocol = Button(PanelBottom, "Protokoll öffnen", 650, 120);
  ButtonPrint = Button(PanelBottom, "Drucken ...", 780, 100);
  ButtonClose = Button(PanelBottom, "Schließen", 890, 100);
  ButtonClose->setDefault(true);
  ButtonClose->setAutoDefault(true);
  ButtonClose->setFocus();
  connect(ButtonProtocol, &QPushButton::clicked, this, &TFormStats::ButtonProtocolClick);
  connect(ButtonPrint, &QPushButton::clicked, this, &TFormStats::ButtonPrintClick);
  connect(ButtonClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormStats::resizeEvent(QResizeEvent* AEvent) {
  QDialog::resizeEvent(AEvent);
  FormResize();
}

void TFormStats::FormResize() {
  const int w = width();
  const int charts = height() - PanelHeight;
  const int scoreHeight = charts / 2;
  PaintBoxScore->setGeometry(0, 0, w, scoreHeight);
  PaintBoxExploded->setGeometry(0, scoreHeight, w, charts - scoreHeight);
  PanelBottom->setGeometry(0, charts, w, PanelHeight);
  // The label stretches and the buttons keep their distance to the right.
  const int grow = w - DesignWidth;
  LabelInfo->setGeometry(14, 13, std::max(0, 620 + grow), 17);
  ButtonProtocol->move(650 + grow, 8);
  ButtonPrint->move(780 + grow, 8);
  ButtonClose->move(890 + grow, 8);
}

void TFormStats::PaintChart(QPainter& APainter, TPaintBox& ABox, const char* ATitle,
                            bool AUseExploded, TRgb AColor) const {
  TPainterCanvas canvas(APainter);
  const double scale = ABox.logicalDpiY() / 96.0;
  DrawChart(canvas, {0, 0, ABox.width(), ABox.height()}, ATitle, FRuns,
            AUseExploded, AColor, scale);
}

void TFormStats::SetRuns(std::vector<TRunRec> ARuns) {
  FRuns = std::move(ARuns);
  LabelInfo->SetText(QString::fromStdString(SummaryText(FRuns)));
  update();
}

void TFormStats::LoadHistory(const std::string& APlayer) {
  LoadHistoryFile(APlayer, ProtocolFile(APlayer));
}

void TFormStats::LoadHistoryFile(const std::string& APlayer,
                                 const std::string& AProtocolFile) {
  FPlayer = APlayer;
  setWindowTitle("Kometora - Verlauf für " + QString::fromStdString(APlayer));
  SetRuns(ReadRunsFile(AProtocolFile));
}

void TFormStats::Execute(QWidget* AOwner, const std::string& APlayer) {
  const auto form = std::make_unique<TFormStats>(AOwner);
  form->LoadHistory(APlayer);
  form->exec();
}

void TFormStats::ButtonProtocolClick() { OpenProtocol(this, FPlayer); }

void TFormStats::ButtonPrintClick() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageOrientation(QPageLayout::Landscape);
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  // A failed job is reported here: an error must not leave a Qt slot.
  try {
    PrintTo(printer);
  } catch (const std::exception& e) {
    QMessageBox::critical(this, "Kometora", QString::fromStdString(e.what()));
  }
}

}  // namespace kometora
