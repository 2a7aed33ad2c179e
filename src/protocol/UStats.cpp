/*
 * Shows a player's run history in a resizable dialog. Two boxes, each painted by a callback, are
 * stacked above a bottom panel that holds a wrapping summary label and three buttons. LoadHistory
 * derives the protocol path, and LoadHistoryFile keeps the player and the path and sets the
 * caption. SetRuns then stores the runs, puts the summary into the label and lays the window out
 * again. FormResize places everything on every resize, and the buttons use the kept player and
 * path.
 */
#include "protocol/UStats.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QPrinter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <memory>

#include "help/UHelp.h"
#include "printing/UPainterCanvas.h"
#include "protocol/UProtocol.h"
#include "printing/UPrintJob.h"
#include "protocol/UProtocolOpen.h"
#include "platform/UUiFont.h"

namespace kometora {

namespace {

// The panel is 44 high with a one-line label of 17. FormResize adds whatever the label needs
// beyond that, so a label of 34 gives a panel of 61.
constexpr int PanelHeight = 44;   // with a summary of one line
constexpr int LabelHeight = 17;   // one line of the summary
constexpr int LabelTop = 13;
// The label width 620 and the button positions 650, 780 and 890 are laid out for this width.
// FormResize shifts them by however much the window is wider.
constexpr int DesignWidth = 1000;
constexpr int DesignHeight = 700;
// Measuring and drawing share these flags, so the height computed for the panel matches the lines
// painted.
constexpr int LabelFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;

void SetBackground(QWidget* AWidget, const QColor& AColor) {
  // Without auto fill, a plain QWidget does not paint its palette's window colour.
  AWidget->setAutoFillBackground(true);
  QPalette palette = AWidget->palette();
  palette.setColor(QPalette::Window, AColor);
  AWidget->setPalette(palette);
}

QPushButton* Button(QWidget* AParent, const QString& AText, int AX, int AWidth) {
  auto* button = new QPushButton(AText, AParent);
  button->setGeometry(AX, 8, AWidth, 28);
  // A button that is not Close does not become the default when it gets focus, so Enter stays with
  // Close.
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

int TInfoLabel::TextHeight(int AWidth) const {
  // A rect of height 0 with word wrap yields the height of all the wrapped lines at AWidth.
  return fontMetrics().boundingRect(QRect(0, 0, AWidth, 0), LabelFlags, FText).height();
}

QRect TInfoLabel::TextRect() const {
  return fontMetrics().boundingRect(rect(), LabelFlags, FText);
}

void TInfoLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawText(rect(), LabelFlags, FText);
}

TFormStats::TFormStats(QWidget* AOwner) : QDialog(AOwner) {
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  setFont(UiFont(13));
  SetBackground(this, Qt::white);
  CreateControls();
  resize(DesignWidth, DesignHeight);
  setMinimumSize(700, 420);
  FitToScreen();
  AddHelpKey(this, THelpPage::hpHistory);
}

// On a small screen, or one scaled up, the window opens no larger than the
// screen's free area, so that the summary and the buttons are on it.
void TFormStats::FitToScreen() {
  const QScreen* shown = screen();
  if (shown == nullptr) return;
  // For example, 1000×700 on a free area of 900×600 becomes 900×600, while on a free area of
  // 640×400 the minimum of 700×420 wins.
  resize(size().boundedTo(shown->availableSize()).expandedTo(minimumSize()));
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
  // Close is the default button and has the focus, so Enter closes the dialog. It rejects, and the
  // result of exec is not used.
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
  // The label stretches and the buttons keep their distance to the right;
  // a summary wrapped into more lines makes the panel taller.
  const int grow = w - DesignWidth;
  // At width 1200, grow is 200: the label is 820 wide and the buttons sit at 850, 980 and 1090.
  const int labelWidth = std::max(0, 620 + grow);
  // The label is at least one line high, even for an empty summary.
  const int labelHeight = std::max(LabelHeight, LabelInfo->TextHeight(labelWidth));
  const int panelHeight = PanelHeight - LabelHeight + labelHeight;
  const int charts = height() - panelHeight;
  // An odd chart height gives the extra pixel to the lower chart, so 655 splits into 327 and 328.
  const int scoreHeight = charts / 2;
  PaintBoxScore->setGeometry(0, 0, w, scoreHeight);
  PaintBoxExploded->setGeometry(0, scoreHeight, w, charts - scoreHeight);
  PanelBottom->setGeometry(0, charts, w, panelHeight);
  LabelInfo->setGeometry(14, LabelTop, labelWidth, labelHeight);
  ButtonProtocol->move(650 + grow, 8);
  ButtonPrint->move(780 + grow, 8);
  ButtonClose->move(890 + grow, 8);
}

void TFormStats::PaintChart(QPainter& APainter, TPaintBox& ABox, const char* ATitle,
                            bool AUseExploded, TRgb AColor) const {
  TPainterCanvas canvas(APainter);
  // Chart sizes are scaled from 96 DPI, so at 144 DPI the scale is 1.5.
  const double scale = ABox.logicalDpiY() / 96.0;
  DrawChart(canvas, {0, 0, ABox.width(), ABox.height()}, ATitle, FRuns,
            AUseExploded, AColor, scale);
}

void TFormStats::SetRuns(std::vector<TRunRec> ARuns) {
  FRuns = std::move(ARuns);
  LabelInfo->SetText(QString::fromStdString(SummaryText(FRuns)));
  // A new summary may wrap into a different number of lines, which changes the panel's height.
  FormResize();
  update();
}

void TFormStats::LoadHistory(const std::string& ADataFolder, const std::string& APlayer) {
  LoadHistoryFile(APlayer, ProtocolFile(ADataFolder, APlayer));
}

void TFormStats::LoadHistoryFile(const std::string& APlayer,
                                 const std::string& AProtocolFile) {
  FPlayer = APlayer;
  FProtocolFile = AProtocolFile;
  setWindowTitle("Kometora - Verlauf für " + QString::fromStdString(APlayer));
  // The player and the file are set before the runs, so the buttons act on the file that was just
  // read.
  SetRuns(ReadRunsFile(AProtocolFile));
}

void TFormStats::Execute(QWidget* AOwner, const std::string& ADataFolder,
                         const std::string& APlayer) {
  const auto form = std::make_unique<TFormStats>(AOwner);
  form->LoadHistory(ADataFolder, APlayer);
  form->exec();
}

void TFormStats::ButtonProtocolClick() { OpenProtocolFile(this, FPlayer, FProtocolFile); }

void TFormStats::ButtonPrintClick() {
  PrintWithDialog(this, QPageLayout::Landscape, [this](QPrinter& APrinter) { PrintTo(APrinter); });
}

}  // namespace kometora
