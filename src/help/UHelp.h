// The program's help: a short German page for each window, shown in Qt's
// help browser from the program's own resources, so that it ships with the
// program on every system. F1 opens the page of the window it is pressed in.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace kometora {

enum class THelpPage {
  hpMain,
  hpWelcome,
  hpSettings,
  hpHistory,
  hpSearchTest,
  hpResult,
  hpProgress,
  hpOverview,
};

// The page's address in the resources ("qrc:/help/…").
QString HelpAddress(THelpPage APage);

// Shows APage in the help window over AOwner: one window per owner, shown
// again and raised when it is already open. Not modal: the therapist reads
// it beside the window it explains.
void ShowHelp(QWidget* AOwner, THelpPage APage);

// F1 anywhere in AWindow shows the page APageOf names at that moment (a
// window of several pages names the one in front).
void AddHelpKey(QWidget* AWindow, std::function<THelpPage()> APageOf);
void AddHelpKey(QWidget* AWindow, THelpPage APage);

}  // namespace kometora
