/*
 * The progress dialog reads the player's progress and sheets once, in ReadFiles. SetPeriod then
 * builds a course and page data for a period and hands them to the view. The period combo, the
 * test list (through Reread) and the print button all either lead back to SetPeriod or use the
 * current FData. The constructor reads first, builds the controls next, and calls SetPeriod last,
 * because SetPeriod needs ComboPeriod and View.
 */
#include "progressview/UProgressWindow.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "help/UHelp.h"
#include "progressview/UProgressReport.h"
#include "progressview/UTestList.h"
#include "progressview/UProgressView.h"
#include "platform/UUiFont.h"
#include "printing/UPrintJob.h"
#include "records/UDataLayout.h"

namespace kometora {

namespace {

constexpr int DesignWidth = 1280;  // pixels
constexpr int DesignHeight = 760;
constexpr int MinWidth = 760;
constexpr int MinHeight = 480;
constexpr int FontPixels = 13;

QString TodayText(const TDateTime& AToday) { return QString::fromStdString(FormatDate(AToday)); }

}  // namespace

TFormProgress::TFormProgress(TProgressContext AContext, QWidget* AOwner)
    : QDialog(AOwner), FContext(std::move(AContext)), FImages(FContext.AssetsFolder) {
  ReadFiles();
  setWindowTitle(QStringLiteral("Kometora - Fortschritt von %1")
                     .arg(QString::fromStdString(FContext.Player)));
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  setFont(UiFont(FontPixels));
  CreateControls();
  // No larger than the screen's free area, so the buttons are always on it.
  QSize size(DesignWidth, DesignHeight);
  // When no screen is known, the design size stays. The minimum size wins over the screen's free
  // area when the two conflict.
  if (const QScreen* shown = screen()) size = size.boundedTo(shown->availableSize());
  resize(size.expandedTo(QSize(MinWidth, MinHeight)));
  AddHelpKey(this, THelpPage::hpProgress);
  // Must follow CreateControls, because it uses ComboPeriod and View. It also fills FCourse and
  // FData, which Reread and PrintReport dereference.
  SetPeriod(TPeriod::peFourWeeks);
}

TFormProgress::~TFormProgress() = default;

void TFormProgress::CreateControls() {
  auto* label = new QLabel(QStringLiteral("Zeitraum:"), this);
  ComboPeriod = new QComboBox(this);
  // Items are added in Periods order, so a combo index maps back through Periods[index], both here
  // and in SetPeriod.
  for (TPeriod period : Periods) ComboPeriod->addItem(PeriodName(period));
  ButtonPrint = new QPushButton(QStringLiteral("Bericht &drucken ..."), this);
  ButtonClose = new QPushButton(QStringLiteral("Schließen"), this);
  // Print and Suchtests are not auto-default, so pressing Enter in the dialog does not start
  // printing or open the list.
  ButtonPrint->setAutoDefault(false);
  ButtonTests = new QPushButton(QStringLiteral("&Suchtests …"), this);
  ButtonTests->setAutoDefault(false);
  View = new TProgressView(FImages, this);
  auto* bar = new QHBoxLayout;
  bar->addWidget(label);
  bar->addWidget(ComboPeriod);
  bar->addStretch(1);
  bar->addWidget(ButtonTests);
  bar->addWidget(ButtonPrint);
  bar->addWidget(ButtonClose);
  auto* column = new QVBoxLayout(this);
  column->addLayout(bar);
  column->addWidget(View, 1);
  connect(ComboPeriod, &QComboBox::activated, this,
          [this](int AIndex) { SetPeriod(Periods[AIndex]); });
  connect(ButtonPrint, &QPushButton::clicked, this, [this] { PrintReport(); });
  connect(ButtonTests, &QPushButton::clicked, this, [this] { ShowTests(); });
  connect(ButtonClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormProgress::SetPeriod(TPeriod APeriod) {
  for (int k = 0; k < ComboPeriod->count(); ++k)
    if (Periods[k] == APeriod) ComboPeriod->setCurrentIndex(k);
  // The new course and data are built before the old ones are released, and View->Show gets the
  // new pointer first. Assigning FData before FCourse destroys the old data before the old course
  // it refers to.
  auto course =
      std::make_unique<TProgressCourse>(CourseOf(FProgress, FSheets, FContext.Today, APeriod));
  auto data = std::make_unique<TProgressPageData>(TProgressPageData{
      QString::fromStdString(FContext.Player), *course, TodayText(FContext.Today)});
  View->Show(data.get());
  FData = std::move(data);
  FCourse = std::move(course);
}

void TFormProgress::ShowTests() {
  TFormTestList list(InDataFolder(FContext.DataFolder, TDataName::dnSearchTests), FContext.Player, this);
  list.exec();
  // Rereads only when the list marked or restored a test, so closing the list without changes
  // costs no file reads.
  if (list.Changed()) Reread();
}

void TFormProgress::ReadFiles() {
  FProgress = ReadPlayerProgress(FContext.DataFolder, FContext.Player);
  FSheets = ReadCourseSheets(FProgress, InDataFolder(FContext.DataFolder, TDataName::dnSearchTests), FContext.Player,
                             FContext.Today);
}

void TFormProgress::Reread() {
  ReadFiles();
  // Keeps the shown period. This relies on FCourse being set, which the constructor's SetPeriod
  // ensures.
  SetPeriod(FCourse->Period);
}

void TFormProgress::PrintReport() {
  // A Print hook in the context replaces the printer dialog, and it receives the same page data
  // and images.
  if (FContext.Print) {
    FContext.Print(*FData, FImages);
    return;
  }
  PrintWithDialog(this, QPageLayout::Portrait,
                  [this](QPrinter& APrinter) { PrintProgressReport(APrinter, *FData, FImages); });
}

}  // namespace kometora
