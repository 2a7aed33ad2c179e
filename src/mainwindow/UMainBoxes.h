// The main window's message boxes: the Yes/No question, the notes and
// warnings, and the warning about a run that could not be stored, which
// waits until the run has ended.
#pragma once

#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <string>

class QWidget;

namespace kometora {

class TMainBoxes : public QObject {
  Q_OBJECT

 public:
  using TConfirm = std::function<bool(const QString& AText)>;
  using TInform = std::function<void(const QString& ATitle, const QString& AText)>;
  // Empty AConfirm or AInform: the boxes are shown over AParent.
  TMainBoxes(QWidget* AParent, TConfirm AConfirm, TInform AInform);

  // A Yes/No question with No as the default: true on Yes, false as well
  // when the question fails. Asking() holds while it is open.
  bool Ask(const QString& AText);
  bool Asking() const { return FAsking; }
  void Inform(const QString& ATitle, const QString& AText, bool AWarning) const;
  // A player's file that could not be written, as a warning.
  void WarnOf(const std::exception& AError) const;
  // A run that reached neither the protocol nor its pending file. AGoing:
  // the window is going away, and standard error is all that is left.
  void ReportUnstoredRun(const std::string& AProtocolFile, bool AGoing);
  // The same for a run kept on this PC while the data folder is away.
  void ReportKeptRun(bool AGoing);
  // What is still untold when the window goes away.
  void FlushToStandardError();

 private:
  void Report(const QString& AText, bool AGoing);
  void ShowUnstoredRun();

  QWidget* FParent;
  TConfirm FConfirm;
  TInform FInform;
  QString FUnstoredRun;  // warning about a lost or kept run, not shown yet
  bool FAsking = false;
};

}  // namespace kometora
