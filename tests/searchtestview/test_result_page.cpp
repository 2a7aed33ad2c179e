// The result page and the printed pages: every text whole at the screens
// of a laptop and of 4K, at scale 1 and 1.5, and the PDF pages of the
// result and of an empty sheet.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

#include <chrono>

#include "run_tool.h"
#include "searchtestview/UResultFigures.h"
#include "searchtestview/UResultView.h"
#include "searchtestview/USheetPainter.h"
#include "searchtestview/USearchPrint.h"
#include "searchtestview/USymbolImages.h"
#include "search_window_fixture.h"

namespace kometora {
namespace {

// A test on the fixed sheet: every target of the left half except two,
// found left to right, and a misclick.
struct TTakenTest {
  TTakenTest() : Sheet(*MakeSheet(test::FixedCode.Seed, test::FixedCode.Version)) {
    Record.Code = test::FixedCode;
    using namespace std::chrono;
    Record.Started = sys_days{year{2026} / 12 / 17} + hours{10} + minutes{30};
    std::int32_t ms = 0;
    std::int32_t found = 0;
    for (std::size_t i = 0; i < Sheet.Symbols.size(); ++i) {
      const TSymbol& s = Sheet.Symbols[i];
      if (!IsTarget(s) || s.X > SheetWidth / 2 || ++found > 30) continue;
      Record.Clicks.push_back(ClassifyClick(Sheet, Record.Clicks, ms += 900, s.X, s.Y));
    }
    Record.Clicks.push_back(ClassifyClick(Sheet, Record.Clicks, ms += 500, 5, 5));
    Record.TotalMs = ms + 2000;
    Measures = ComputeMeasures(Sheet, Record);
  }
  TResultPageData Data() const { return {Sheet, Record, Measures, "Maximiliane Mustermann-Lüdenscheid"}; }
  TSheet Sheet;
  TSearchRecord Record;
  TSearchMeasures Measures;
};

bool Inside(const QRectF& AInner, const QRectF& AOuter) {
  return AOuter.adjusted(-0.5, -0.5, 0.5, 0.5).contains(AInner);
}

// Every text of the layout fits its box and the box fits the area.
void ExpectWhole(const TResultLayout& L, const QRectF& AArea, const TResultPageData& AData) {
  EXPECT_GE(L.TitleFont.pixelSize(), MinTextPixels);
  EXPECT_GE(L.FigureFont.pixelSize(), MinTextPixels);
  EXPECT_GE(L.CaptionFont.pixelSize(), MinTextPixels);
  EXPECT_TRUE(Inside(L.Title, AArea));
  EXPECT_LE(QFontMetricsF(L.TitleFont).horizontalAdvance(ResultTitle(AData)), L.Title.width());
  const QRectF sheet(L.Sheet.Left(), L.Sheet.Top(), L.Sheet.Width(), L.Sheet.Height());
  EXPECT_TRUE(Inside(sheet, AArea));
  EXPECT_GE(sheet.top(), L.Title.bottom());
  const QFontMetricsF figures(L.FigureFont);
  const auto lines = ResultFigures(AData.Measures);
  ASSERT_EQ(L.FigureRows.size(), lines.size());
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const QRectF& row = L.FigureRows[k];
    EXPECT_TRUE(Inside(row, AArea)) << lines[k].Label;
    EXPECT_GE(row.left(), sheet.right()) << "the figures lie on the sheet";
    EXPECT_LE(figures.horizontalAdvance(QString::fromStdString(lines[k].Label + "  " + lines[k].Value)),
              row.width()) << lines[k].Label;
    EXPECT_GE(row.height(), figures.height());
  }
  EXPECT_TRUE(Inside(L.Scale, AArea));
  EXPECT_TRUE(Inside(L.ScaleCaption, AArea));
  const QRectF caption = QFontMetricsF(L.CaptionFont)
      .boundingRect(QRectF(0, 0, L.ScaleCaption.width(), 1e6), Qt::TextWordWrap, ScaleCaptionText());
  EXPECT_LE(caption.height(), L.ScaleCaption.height());
  // The legend names every mark in a row of its own, between the scale and the caption.
  const QStringList legend = LegendTexts();
  ASSERT_EQ(L.LegendRows.size(), std::size_t(legend.size()));
  EXPECT_GE(L.LegendFont.pixelSize(), MinTextPixels);
  for (std::size_t k = 0; k < L.LegendRows.size(); ++k) {
    const QRectF& row = L.LegendRows[k];
    EXPECT_TRUE(Inside(row, AArea)) << k;
    EXPECT_GE(row.top(), L.Scale.bottom() - 0.5);
    EXPECT_LE(row.bottom(), L.ScaleCaption.top() + 0.5);
    EXPECT_LE(QFontMetricsF(L.LegendFont).horizontalAdvance(legend[int(k)]), row.width() - row.height())
        << legend[int(k)].toStdString();
  }
  EXPECT_EQ(L.Printed.isEmpty(), AData.Printed.isEmpty());
  if (!AData.Printed.isEmpty()) {
    EXPECT_TRUE(Inside(L.Printed, AArea));
    EXPECT_GE(L.Printed.top(), L.ScaleCaption.bottom() - 0.5);
  }
}

TEST(ResultPage, EveryTextIsWholeOnALaptopAnd4kAtScaleOneAndOneAndAHalf) {
  const TTakenTest taken;
  for (const QSize screen : {QSize(1366, 768), QSize(1920, 1080), QSize(3840, 2160)})
    for (const double scale : {1.0, 1.5}) {
      SCOPED_TRACE(testing::Message() << screen.width() << "x" << screen.height() << " at " << scale);
      // What the window has in logical pixels below its buttons.
      const QRectF area(8, 8, screen.width() / scale - 16, screen.height() / scale * 0.9);
      TResultPageData data = taken.Data();
      ExpectWhole(LayoutResultPage(area, data), area, data);
      data.Printed = "17.12.2026, 10:42";  // as a printed page has it
      ExpectWhole(LayoutResultPage(area, data), area, data);
    }
}

// The window itself on the screen it was started on (the Xvfb runs of
// ctest give it 1366x768 and 4K at scale 1 and 1.5).
TEST(ResultPage, TheResultViewIsWholeOnThisScreen) {
  const TTakenTest taken;
  TResultView view(taken.Data(), TSymbolImages(std::string(KOMETORA_TEST_ASSETS) + "/"));
  view.setGeometry(QGuiApplication::primaryScreen()->geometry());
  view.show();
  // KOMETORA_KEEP_PICTURE=FILE keeps the view as a picture (the README's).
  if (const QString keep = qEnvironmentVariable("KOMETORA_KEEP_PICTURE"); !keep.isEmpty())
    view.grab().save(keep);
  const QRectF whole(view.rect());
  const QRectF above(0, 0, view.width(), view.ButtonPrint->geometry().top());
  ExpectWhole(view.Layout(), above, taken.Data());
  view.ShowDiscarded(TDiscard{{2026, 12, 18, 9, 5, 0}, TDiscardReason::drByMistake});
  EXPECT_TRUE(Inside(view.LabelDiscarded->geometry(), whole));
  EXPECT_LE(view.LabelDiscarded->geometry().right(), view.ButtonPrint->geometry().left());
  EXPECT_GT(view.ButtonDiscard->geometry().left(), view.ButtonClose->geometry().right());
  for (const QWidget* button : {view.ButtonPrint, view.ButtonDiscard, view.ButtonClose}) {
    EXPECT_TRUE(Inside(button->geometry(), whole));
    EXPECT_GE(button->fontMetrics().height(), MinTextPixels);
    EXPECT_LE(button->fontMetrics().horizontalAdvance(
                  static_cast<const QPushButton*>(button)->text().remove(u'&')),
              button->width());
  }
}

// A target found first and marked again later carries two numbers: the
// later one goes below, and the first find's stays as it was.
TEST(ResultPage, ARevisitsNumberLeavesTheFirstFindsNumberVisible) {
  const TTakenTest taken;
  const TSheetPlacement place(0, 0, 1200, 800);
  const double size = place.SymbolPixels();
  // A target, and another one well below and left of it: the path between
  // them keeps clear of the first target's number, up and to the right.
  const TSymbol* first = nullptr;
  const TSymbol* second = nullptr;
  for (const TSymbol& a : taken.Sheet.Symbols)
    for (const TSymbol& b : taken.Sheet.Symbols) {
      const TPixelPoint pa = place.ToPixels(a.X, a.Y), pb = place.ToPixels(b.X, b.Y);
      if (!first && IsTarget(a) && IsTarget(b) && pb.X < pa.X - 3 * size && pb.Y > pa.Y + 3 * size) {
        first = &a;
        second = &b;
      }
    }
  ASSERT_TRUE(first && second);
  const auto draw = [&](int AClicks) {
    std::vector<TClick> clicks;
    const TSymbol* order[] = {first, second, first};
    for (int k = 0; k < AClicks; ++k)
      clicks.push_back(ClassifyClick(taken.Sheet, clicks, 1000 * (k + 1), order[k]->X, order[k]->Y));
    QImage image(1200, 800, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    DrawSheetMarks(painter, place, {taken.Sheet, clicks, TSheetMedium::smPaper, true});
    return image;
  };
  const TPixelPoint at = place.ToPixels(first->X, first->Y);
  const QRect number = QRectF(at.X + 0.3 * size, at.Y - 0.8 * size, 0.6 * size, 0.4 * size).toRect();
  const QImage once = draw(2), again = draw(3);
  EXPECT_EQ(once.copy(number), again.copy(number));
  EXPECT_NE(once, again);  // the second number is there, elsewhere
}

// The result prints from the keyboard as well as by its button.
TEST(ResultPage, CtrlPPrintsTheResult) {
  const TTakenTest taken;
  TResultView view(taken.Data(), TSymbolImages(std::string(KOMETORA_TEST_ASSETS) + "/"));
  int prints = 0;
  view.OnPrint = [&prints] { ++prints; };
  view.show();
  view.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
  QTest::keyClick(&view, Qt::Key_P, Qt::ControlModifier);
  QTRY_COMPARE(prints, 1);  // a shortcut clicks its button a moment later
}

// ------------------------------------------------------------- printing

using test::RunTool;

int CountNear(const QImage& AImage, QRgb AColour, int ATolerance) {
  int count = 0;
  for (int y = 0; y < AImage.height(); ++y)
    for (int x = 0; x < AImage.width(); ++x) {
      const QRgb c = AImage.pixel(x, y);
      count += std::abs(qRed(c) - qRed(AColour)) <= ATolerance &&
               std::abs(qGreen(c) - qGreen(AColour)) <= ATolerance &&
               std::abs(qBlue(c) - qBlue(AColour)) <= ATolerance;
    }
  return count;
}

class SearchPrint : public ::testing::Test {
 protected:
  QString Pdf(const char* AName) const { return QString::fromStdString(FFolder.Path() + AName); }
  QImage Picture(const QString& APdf) const {
    const QString png = APdf + "-page";
    RunTool("pdftoppm", {"-r", "60", "-png", "-singlefile", APdf, png});
    const QImage page(png + ".png");
    // KOMETORA_KEEP_PAGE=FOLDER keeps the pages to look at.
    if (const QString keep = qEnvironmentVariable("KOMETORA_KEEP_PAGE"); !keep.isEmpty())
      page.save(keep + "/" + QFileInfo(APdf).baseName() + ".png");
    return page;
  }
  void ExpectA4Landscape(const QString& APdf) const {
    const QString info = RunTool("pdfinfo", {APdf});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages: +1\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Page size: +84\\S* x 595\\S* pts \\(A4\\)")))
        << info.toStdString();
  }
  test::TTempFolder FFolder;
  const TSymbolImages Images{std::string(KOMETORA_TEST_ASSETS) + "/"};
};

constexpr QRgb PaperMark = 0x1030B0;
constexpr QRgb PaperMissed = 0xE03020;
constexpr QRgb CometBlue = 0x78B4F0;

TEST_F(SearchPrint, TheResultPrintsPlayerDateSheetPathAndFigures) {
  const TTakenTest taken;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(Pdf("result.pdf"));
  PrintResult(printer, taken.Data(), Images);
  EXPECT_EQ(printer.docName(), "Kometora - Suchtest von Maximiliane Mustermann-Lüdenscheid");
  ExpectA4Landscape(Pdf("result.pdf"));
  const QString text = RunTool("pdftotext", {"-layout", Pdf("result.pdf"), "-"});
  for (const char* expected : {"Suchtest: Maximiliane Mustermann-Lüdenscheid", "Gefunden links",
                               "30 von 32", "0 von 32", "Richtwert der Papiertests", "Fehlklicks",
                               "Ring: gefunden", "gestrichelter Ring: übersehen", "Kreuz: Fehlklick",
                               "Zahl: Reihenfolge der Funde", "Zahl darunter: erneut markiert"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
  EXPECT_TRUE(text.contains(QRegularExpression(R"(Gedruckt: \d\d\.\d\d\.\d{4}, \d\d:\d\d)")))
      << text.toStdString();
  const QImage page = Picture(Pdf("result.pdf"));
  ASSERT_FALSE(page.isNull());
  // Rings of the 30 found and of the 34 missed targets, in the ink of paper.
  EXPECT_GT(CountNear(page, PaperMark, 40), 30 * 10);
  EXPECT_GT(CountNear(page, PaperMissed, 40), 34 * 5);
}

TEST_F(SearchPrint, AnEmptySheetCarriesItsCodeAndTheName) {
  const TTakenTest taken;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(Pdf("sheet.pdf"));
  PrintEmptySheet(printer, taken.Sheet, test::FixedCode, "Anna", Images);
  ExpectA4Landscape(Pdf("sheet.pdf"));
  const QString text = RunTool("pdftotext", {Pdf("sheet.pdf"), "-"});
  EXPECT_TRUE(text.contains(QString::fromStdString(FormatSheetCode(test::FixedCode))));
  EXPECT_TRUE(text.contains("Suchtest für Anna"));
  const QImage page = Picture(Pdf("sheet.pdf"));
  ASSERT_FALSE(page.isNull());
  EXPECT_GT(CountNear(page, CometBlue, 50), 64 * 5);  // the comets' tails
  EXPECT_EQ(CountNear(page, PaperMark, 20), 0);        // and nothing marked
}

}  // namespace
}  // namespace kometora
