// The history window: a player's runs as a summary line and two bar charts
// (points and explosions of the last 30 runs), with printing.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "protocol/UHistory.h"

class QLabel;
class QPainter;
class QPrinter;
class QPushButton;
class QWidget;

namespace kometora {

// A plain area painted by a callback.
class TPaintBox : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;
  std::function<void(QPainter&)> OnPaint;

 protected:
  void paintEvent(QPaintEvent* AEvent) override;
};

// The summary line: one line where the width allows, wrapped at blanks
// where it does not, so that none of it is ever cut off.
class TInfoLabel : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;
  const QString& Text() const { return FText; }
  void SetText(const QString& AText);
  // The height the text needs at a width.
  int TextHeight(int AWidth) const;
  // Where the text is drawn, in the label's coordinates.
  QRect TextRect() const;

 protected:
  void paintEvent(QPaintEvent* AEvent) override;

 private:
  QString FText;
};

class TFormStats : public QDialog {
  Q_OBJECT

 public:
  explicit TFormStats(QWidget* AOwner = nullptr);

  // Shows the history of APlayer in ADataFolder modally.
  static void Execute(QWidget* AOwner, const std::string& ADataFolder,
                      const std::string& APlayer);

  // Caption, runs of ProtocolFile(ADataFolder, APlayer) and the summary line.
  void LoadHistory(const std::string& ADataFolder, const std::string& APlayer);
  // The same over an explicit protocol file, which "Protokoll" opens.
  void LoadHistoryFile(const std::string& APlayer,
                       const std::string& AProtocolFile);

  const std::string& Player() const { return FPlayer; }
  const std::vector<TRunRec>& Runs() const { return FRuns; }

  // Prints the history page on an already set-up printer (no dialog):
  // landscape, job title = caption. Throws std::runtime_error when the job
  // cannot be started or fails; a started job is aborted then.
  void PrintTo(QPrinter& APrinter) const;

  TPaintBox* PaintBoxScore = nullptr;
  TPaintBox* PaintBoxExploded = nullptr;
  QWidget* PanelBottom = nullptr;
  TInfoLabel* LabelInfo = nullptr;
  QPushButton* ButtonProtocol = nullptr;
  QPushButton* ButtonPrint = nullptr;
  QPushButton* ButtonClose = nullptr;

 public slots:
  void FormResize();
  void ButtonProtocolClick();
  void ButtonPrintClick();

 protected:
  void resizeEvent(QResizeEvent* AEvent) override;

 private:
  void CreateControls();
  void PaintChart(QPainter& APainter, TPaintBox& ABox, const char* ATitle,
                  bool AUseExploded, TRgb AColor) const;
  void SetRuns(std::vector<TRunRec> ARuns);
  void FitToScreen();

  std::vector<TRunRec> FRuns;
  std::string FPlayer;
  std::string FProtocolFile;
};

}  // namespace kometora
