// The history window on the offscreen platform: loading, layout, painting,
// the protocol button and printing into a PDF file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QImage>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "run_tool.h"
#include "players/UUserManager.h"
#include "box_answerer.h"
#include "temp_folder.h"
#include "history_fixture.h"
#include "protocol/UProtocol.h"
#include "protocol/UProtocolOpen.h"
#include "protocol/UStats.h"

namespace kometora {
namespace {

using test::TBoxAnswerer;

class Stats : public ::testing::Test {
 protected:
  std::string File(const std::string& AName) const { return FFolder.Path() + AName; }
  // A form with ACount runs of the player Anna, shown.
  std::unique_ptr<TFormStats> Open(int ACount) {
    if (ACount > 0) WriteProtocolFixture(File("Anna.csv"), ACount, ProtocolHeader);
    auto form = std::make_unique<TFormStats>();
    form->LoadHistoryFile("Anna", File("Anna.csv"));
    form->show();
    return form;
  }
  test::TTempFolder FFolder;
};

// Counts pixels of exactly this colour in a rectangle of the image.
int CountColor(const QImage& AImage, const QRect& ARect, QRgb AColor) {
  int count = 0;
  for (int y = ARect.top(); y <= ARect.bottom(); ++y)
    for (int x = ARect.left(); x <= ARect.right(); ++x)
      count += (AImage.pixel(x, y) & 0xFFFFFF) == (AColor & 0xFFFFFF);
  return count;
}

// Counts pixels whose green is below ALevel, in device pixels of the grab.
int CountDarker(const QImage& AImage, const QRect& ARect, int ALevel) {
  const QRect pixels(ARect.topLeft() * AImage.devicePixelRatio(),
                     ARect.size() * AImage.devicePixelRatio());
  int count = 0;
  for (int y = pixels.top(); y <= pixels.bottom() && y < AImage.height(); ++y)
    for (int x = pixels.left(); x <= pixels.right() && x < AImage.width(); ++x)
      count += qGreen(AImage.pixel(x, y)) < ALevel;
  return count;
}

TEST_F(Stats, LoadsCaptionRunsAndSummary) {
  const auto form = Open(45);
  EXPECT_EQ(form->windowTitle(), "Kometora - Verlauf für Anna");
  EXPECT_EQ(form->Runs().size(), 45u);
  EXPECT_TRUE(form->LabelInfo->Text().startsWith("45 Durchgänge, davon 30 vollständig, "
                                                 "zusammen 450 min.   Zuletzt: 17.02.2025"));
  const auto empty = std::make_unique<TFormStats>();
  empty->LoadHistoryFile("Bert", File("Bert.csv"));
  EXPECT_EQ(empty->LabelInfo->Text(), "Noch keine Durchgänge protokolliert.");
}

// With a summary of one line the panel keeps its 44 pixels.
TEST_F(Stats, ChartsShareTheHeightAndButtonsFollowTheRightEdge) {
  const auto form = Open(0);
  form->resize(1000, 700);  // the size it opens with on a large screen
  EXPECT_EQ(form->PaintBoxScore->geometry(), QRect(0, 0, 1000, 328));
  EXPECT_EQ(form->PaintBoxExploded->geometry(), QRect(0, 328, 1000, 328));
  EXPECT_EQ(form->ButtonClose->geometry(), QRect(890, 8, 100, 28));
  form->resize(1201, 501);
  EXPECT_EQ(form->PaintBoxScore->height(), 228);
  EXPECT_EQ(form->PaintBoxExploded->geometry(), QRect(0, 228, 1201, 229));
  EXPECT_EQ(form->PanelBottom->geometry(), QRect(0, 457, 1201, 44));
  EXPECT_EQ(form->ButtonProtocol->x(), 851);
  EXPECT_EQ(form->ButtonPrint->x(), 981);
  EXPECT_EQ(form->ButtonClose->x(), 1091);
  EXPECT_EQ(form->LabelInfo->width(), 821);
  form->resize(300, 200);
  EXPECT_GE(form->width(), 700);
  EXPECT_GE(form->height(), 420);
}

// The longest summary there can be: five-digit counts and points, runs of
// the longest length, a ten-character date. At every size of the window on
// this screen, from the screen's whole width down to the smallest the window
// allows, the whole summary is drawn inside the window, clear of the buttons.
// Run on X servers of 1366 x 768 and 1920 x 1080 at scale factors 1 and 1.5.
TEST_F(Stats, LongestSummaryIsWholeAtEverySize) {
  {
    std::ofstream out(File("Anna.csv"), std::ios::binary);
    for (int i = 0; i < 99999; ++i)
      out << "31.12.2099;23:59:59;Neglect rechts;60;60:00;3600;vollständig;99999;99999\r\n";
  }
  TFormStats form;
  form.LoadHistoryFile("Anna", File("Anna.csv"));
  const QString summary = "99999 Durchgänge, davon 99999 vollständig, zusammen 5999940 min.   "
                          "Zuletzt: 31.12.2099, 99999 Punkte, 99999-mal explodiert";
  ASSERT_EQ(form.LabelInfo->Text(), summary);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_DOUBLE_EQ(form.devicePixelRatioF(),
                   qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble());
  // It opens no larger than the screen's free area (where the window system
  // puts it, and with which frame, is the window system's).
  const QRect screen = form.screen()->availableGeometry();
  EXPECT_EQ(form.size(), QSize(1000, 700).boundedTo(screen.size()));

  std::vector<int> widths = {screen.width()};
  for (int w = form.width(); w > form.minimumWidth(); w -= 10) widths.push_back(w);
  widths.push_back(form.minimumWidth());
  const TInfoLabel* label = form.LabelInfo;
  for (const int height : {form.height(), form.minimumHeight()})
    for (const int width : widths) {
      SCOPED_TRACE(QString("%1 x %2").arg(width).arg(height).toStdString());
      form.resize(width, height);
      ASSERT_EQ(form.size(), QSize(width, height));
      const QRect text = label->TextRect();
      EXPECT_TRUE(label->rect().contains(text)) << "the label cuts the text";
      const QRect inWindow(label->mapTo(&form, text.topLeft()), text.size());
      EXPECT_TRUE(form.rect().contains(inWindow)) << "the text leaves the window";
      for (const QWidget* button : {form.ButtonProtocol, form.ButtonPrint, form.ButtonClose})
        EXPECT_FALSE(button->geometry().intersects(label->geometry()));
      // Panel and charts share the window without a gap.
      EXPECT_EQ(form.PanelBottom->geometry().bottom(), height - 1);
      EXPECT_EQ(form.PaintBoxExploded->geometry().bottom() + 1, form.PanelBottom->y());
      // What is painted is the text measured: its last line has ink.
      const QImage drawn = form.LabelInfo->grab().toImage();
      const int lineHeight = label->fontMetrics().height();
      const QRect lastLine(text.left(), text.bottom() - lineHeight + 1, text.width(), lineHeight);
      EXPECT_GT(CountDarker(drawn, lastLine, 0x80), 20);
    }
}

TEST_F(Stats, PaintsBarsInTheirColours) {
  const auto form = Open(30);
  const QImage image = form->grab().toImage();
  const QRect top(0, 0, 1000, 328), bottom(0, 328, 1000, 328);
  EXPECT_GT(CountColor(image, top, 0x3080C0), 2000);
  EXPECT_EQ(CountColor(image, bottom, 0x3080C0), 0);
  EXPECT_GT(CountColor(image, bottom, 0xD83030), 500);
  EXPECT_GT(CountColor(image, top, 0xD8D8D8), 500);  // aborted runs
}

TEST_F(Stats, EnterAndEscClose) {
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
    const auto form = Open(1);
    QTest::keyClick(form.get(), key);
    EXPECT_FALSE(form->isVisible()) << key;
  }
}

class TUrlCatcher : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> Urls;
 public slots:
  void Open(const QUrl& AUrl) { Urls << AUrl; }
};

// The XDG folders of a desktop of the test's own, empty until a program for
// CSV files is registered; the machine's own settings are out of reach.
class TPrivateDesktop {
 public:
  explicit TPrivateDesktop(const std::string& ARoot) : FRoot(ARoot) {
    for (const char* name : Variables) {
      FSaved.emplace_back(name, qgetenv(name));
      FWasSet.push_back(qEnvironmentVariableIsSet(name));
      qputenv(name, (FRoot + "/" + name).c_str());
    }
    qunsetenv("XDG_CURRENT_DESKTOP");
  }
  ~TPrivateDesktop() {
    for (std::size_t i = 0; i < FSaved.size(); ++i)
      FWasSet[i] ? qputenv(FSaved[i].first, FSaved[i].second) : qunsetenv(FSaved[i].first);
  }
  void RegisterCsvProgram() const {
    const std::string apps = FRoot + "/XDG_DATA_HOME/applications";
    std::filesystem::create_directories(apps);
    std::ofstream(apps + "/kometora-test.desktop")
        << "[Desktop Entry]\nType=Application\nName=CSV\nExec=/bin/true %f\n"
           "MimeType=text/csv;text/plain;\n";
    std::filesystem::create_directories(FRoot + "/XDG_CONFIG_HOME");
    std::ofstream(FRoot + "/XDG_CONFIG_HOME/mimeapps.list")
        << "[Default Applications]\ntext/csv=kometora-test.desktop\n"
           "text/plain=kometora-test.desktop\n";
  }

 private:
  static constexpr const char* Variables[] = {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS",
                                              "XDG_DATA_HOME", "XDG_DATA_DIRS"};
  std::string FRoot;
  std::vector<std::pair<const char*, QByteArray>> FSaved;
  std::vector<bool> FWasSet;
};

TEST_F(Stats, OpenProtocolNeedsTheProtocolFile) {
  TUrlCatcher catcher;
  QDesktopServices::setUrlHandler("file", &catcher, "Open");
  TPrivateDesktop desktop(File("desktop"));
  desktop.RegisterCsvProgram();
  // Only a pending file: still nothing to open.
  std::ofstream(File("Anna_ausstehend.txt")) << "x\r\n";
  {
    TBoxAnswerer boxes;
    EXPECT_FALSE(OpenProtocolFile(nullptr, "Anna", File("Anna.csv")));
    EXPECT_EQ(boxes.Texts, QStringList{"Für Anna ist noch kein Durchgang protokolliert."});
    EXPECT_TRUE(catcher.Urls.isEmpty());
  }
  WriteProtocolFixture(File("Anna.csv"), 1, ProtocolHeader);
  TBoxAnswerer boxes;
  EXPECT_TRUE(OpenProtocolFile(nullptr, "Anna", File("Anna.csv")));
  EXPECT_TRUE(boxes.Texts.isEmpty());
  ASSERT_EQ(catcher.Urls.size(), 1);
  EXPECT_EQ(catcher.Urls[0], QUrl::fromLocalFile(QString::fromStdString(File("Anna.csv"))));
  QDesktopServices::unsetUrlHandler("file");
}

// A desktop without a program for CSV files: the box names the whole path,
// and nothing is handed over.
TEST_F(Stats, OpenProtocolWithoutAProgramForCsvSaysSo) {
  TUrlCatcher catcher;
  QDesktopServices::setUrlHandler("file", &catcher, "Open");
  TPrivateDesktop desktop(File("desktop"));
  WriteProtocolFixture(File("Anna.csv"), 1, ProtocolHeader);
  TBoxAnswerer boxes;
  EXPECT_FALSE(OpenProtocolFile(nullptr, "Anna", File("Anna.csv")));
  EXPECT_EQ(boxes.Texts, QStringList{"Das Protokoll konnte nicht geöffnet werden:\r\n" +
                                     QString::fromStdString(File("Anna.csv"))});
  EXPECT_TRUE(catcher.Urls.isEmpty());
  QDesktopServices::unsetUrlHandler("file");
}

// ------------------------------------------------------------- printing

using test::RunTool;

TEST_F(Stats, PrintsHeadingDateSummaryAndChartsIntoAPdf) {
  const auto form = Open(30);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const QString pdf = QString::fromStdString(File("page.pdf"));
  printer.setOutputFileName(pdf);
  form->PrintTo(printer);
  EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
  EXPECT_EQ(printer.docName(), "Kometora - Verlauf für Anna");

  const QString text = RunTool("pdftotext", {"-layout", pdf, "-"});
  EXPECT_TRUE(text.contains("Kometora - Verlauf für Anna")) << text.toStdString();
  EXPECT_TRUE(text.contains("Gedruckt am " + QDate::currentDate().toString("dd.MM.yyyy")));
  // The whole summary, also the end that the window's label cuts off.
  EXPECT_TRUE(text.contains("30 Durchgänge, davon 20 vollständig"));
  EXPECT_TRUE(text.contains("1173 Punkte, 1-mal explodiert"));
  EXPECT_TRUE(text.contains("Punkte je Durchgang (blass = abgebrochen)"));
  const QString info = RunTool("pdfinfo", {pdf});
  EXPECT_TRUE(info.contains(QRegularExpression("Title: +Kometora - Verlauf für Anna\n")))
      << info.toStdString();

  const QString png = QString::fromStdString(File("page"));
  RunTool("pdftoppm", {"-r", "50", "-png", "-singlefile", pdf, png});
  const QImage page(png + ".png");
  ASSERT_FALSE(page.isNull());
  EXPECT_GT(page.width(), page.height());  // landscape
  const QRect upper(0, 0, page.width(), page.height() / 2);
  const QRect lower(0, page.height() / 2, page.width(), page.height() / 2);
  EXPECT_GT(CountColor(page, upper, 0x3080C0), 200);
  EXPECT_GT(CountColor(page, lower, 0xD83030), 50);
}

TEST_F(Stats, PrintingWithoutRunsSaysSoThreeTimes) {
  const auto form = Open(0);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const QString pdf = QString::fromStdString(File("empty.pdf"));
  printer.setOutputFileName(pdf);
  form->PrintTo(printer);
  EXPECT_EQ(RunTool("pdftotext", {pdf, "-"}).count("Noch keine Durchgänge protokolliert."), 3);
}

TEST_F(Stats, AJobThatCannotStartIsReported) {
  const auto form = Open(2);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName("/proc/no-such-folder/page.pdf");
  EXPECT_THROW(form->PrintTo(printer), std::runtime_error);
}

// The PDF is written while the disk takes no more (a file-size limit stands
// in for a full disk): the job is reported as failed, and the file that was
// there stays as it was.
TEST_F(Stats, APdfThatCannotBeWrittenWholeIsReported) {
  const auto form = Open(30);
  const std::string pdf = File("full.pdf");
  test::WriteFile(pdf, "vorher");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdf));
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = before;
  small.rlim_cur = 2000;  // bytes: less than the page needs
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  bool thrown = false;
  try {
    form->PrintTo(printer);
  } catch (const std::runtime_error&) {
    thrown = true;
  }
  ::setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, oldSignal);
  EXPECT_TRUE(thrown);
  EXPECT_EQ(test::ReadFile(pdf), "vorher");
}

}  // namespace
}  // namespace kometora

#include "test_stats.moc"
