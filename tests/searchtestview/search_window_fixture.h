// A search test window on a fixed sheet, driven by a clock the test sets,
// with the answers to its questions scripted and what it says noted.
#pragma once

#include <QPushButton>
#include <QStringList>
#include <QTest>

#include <memory>
#include <optional>
#include <string>

#include "searchtestview/USearchBoard.h"
#include "searchtestview/USearchTestWindow.h"
#include "temp_folder.h"

namespace kometora::test {

inline const TSheetCode FixedCode{CurrentLayoutVersion, 424242};

class TSearchWindowFixture {
 public:
  std::unique_ptr<TFormSearchTest> Open(TTestKind AKind = TTestKind::tkScreen) {
    TSearchTestContext context;
    context.Player = "Anna";
    context.Folder = FFolder.Path() + "Suchtests/";
    context.Images = TSymbolImages(std::string(KOMETORA_TEST_ASSETS) + "/");
    context.NowMs = [this] { return Now; };
    context.Confirm = [this](const QString& AText) {
      Questions << AText;
      Now += QuestionMs;  // the time the question stands open
      return AnswerYes;
    };
    context.DiscardReason = [this] { return Reason; };
    context.Inform = [this](const QString& AText) { Messages << AText; };
    context.Print = [this](const TResultPageData&, const TSymbolImages& AImages) {
      ++Prints;
      PrintedWith = AImages;
    };
    auto form = std::make_unique<TFormSearchTest>(std::move(context), AKind, FixedCode);
    form->resize(1280, 800);
    form->show();
    return form;
  }

  // Where a sheet position lies on the board, in the board's pixels.
  static QPoint PixelOf(const TFormSearchTest& AForm, std::int32_t AX, std::int32_t AY) {
    const TPixelPoint p = AForm.Board->Placement().ToPixels(AX, AY);
    return QPointF(p.X, p.Y).toPoint();
  }
  static QPoint PixelOfSymbol(const TFormSearchTest& AForm, std::size_t AIndex) {
    const TSymbol& s = AForm.Sheet().Symbols[AIndex];
    return PixelOf(AForm, s.X, s.Y);
  }
  static void Click(TFormSearchTest& AForm, QPoint AAt) {
    QTest::mouseClick(AForm.Board, Qt::LeftButton, {}, AAt);
  }

  TTempFolder FFolder;
  double Now = 1000;  // ms on the monotonic clock
  bool AnswerYes = false;
  double QuestionMs = 0;
  std::optional<TDiscardReason> Reason;  // the one chosen when asked
  QStringList Questions;
  QStringList Messages;
  int Prints = 0;
  TSymbolImages PrintedWith;  // the pictures the last print was handed
};

}  // namespace kometora::test
