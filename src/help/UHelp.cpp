/*
 * Maps each help page to its page file in the resources' help folder and shows that page in a
 * non-modal dialog. The dialog is a direct child of its owner and is found again by object name,
 * so one owner reuses one window. ShowHelp builds the dialog on first use, points its text browser
 * at the page's qrc address and brings it to the front. AddHelpKey binds F1 within a window to
 * ShowHelp with whatever page its callback names at the moment of the press.
 */
#include "help/UHelp.h"

#include <QDialog>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <array>

namespace kometora {

namespace {

// Starting size, shrunk to the screen's available area on a smaller screen: 1024x540 available
// gives 640x540.
constexpr int HelpWidth = 640;  // pixels
constexpr int HelpHeight = 600;
// ShowHelp finds an open help window among the owner's direct children by this name.
constexpr const char* HelpWindowName = "kometora-help";

struct THelpDef {
  THelpPage Page;
  const char* File;  // in the resources' help folder
};

// clang-format off
constexpr std::array<THelpDef, 8> HelpDefs{{
    {THelpPage::hpMain,       "hauptfenster.html"},
    {THelpPage::hpWelcome,    "willkommen.html"},
    {THelpPage::hpSettings,   "einstellungen.html"},
    {THelpPage::hpHistory,    "verlauf.html"},
    {THelpPage::hpSearchTest, "suchtest.html"},
    {THelpPage::hpResult,     "ergebnis.html"},
    {THelpPage::hpProgress,   "fortschritt.html"},
    {THelpPage::hpOverview,   "uebersicht.html"},
}};
// clang-format on

QDialog* NewHelpWindow(QWidget* AOwner) {
  // A null AOwner makes a top-level window; WA_DeleteOnClose deletes it on closing, so the next
  // ShowHelp builds a new one.
  auto* window = new QDialog(AOwner);
  window->setObjectName(HelpWindowName);
  window->setWindowTitle(QStringLiteral("Kometora - Hilfe"));
  window->setAttribute(Qt::WA_DeleteOnClose);
  auto* browser = new QTextBrowser(window);
  // Links are followed inside the browser rather than passed to the system's desktop services.
  browser->setOpenExternalLinks(false);
  auto* column = new QVBoxLayout(window);
  column->addWidget(browser);
  QSize size(HelpWidth, HelpHeight);
  // screen() may be null, and then the fixed size stays.
  if (const QScreen* shown = window->screen()) size = size.boundedTo(shown->availableSize());
  window->resize(size);
  return window;
}

}  // namespace

// Linear search of the table; a page missing from it gives an empty address.
QString HelpAddress(THelpPage APage) {
  for (const THelpDef& def : HelpDefs)
    if (def.Page == APage) return QStringLiteral("qrc:/help/") + QString::fromLatin1(def.File);
  return {};
}

void ShowHelp(QWidget* AOwner, THelpPage APage) {
  // Without an owner no open window is looked for, so each such call makes a new top-level window.
  auto* window = AOwner ? AOwner->findChild<QDialog*>(HelpWindowName, Qt::FindDirectChildrenOnly)
                        : nullptr;
  if (window == nullptr) window = NewHelpWindow(AOwner);
  // NewHelpWindow puts exactly one QTextBrowser into the dialog, which this lookup relies on.
  window->findChild<QTextBrowser*>()->setSource(QUrl(HelpAddress(APage)));
  window->show();
  window->raise();
  window->activateWindow();
}

void AddHelpKey(QWidget* AWindow, std::function<THelpPage()> APageOf) {
  auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F1), AWindow);
  shortcut->setContext(Qt::WindowShortcut);
  QObject::connect(shortcut, &QShortcut::activated, AWindow,
                   [AWindow, APageOf] { ShowHelp(AWindow, APageOf()); });
}

void AddHelpKey(QWidget* AWindow, THelpPage APage) {
  AddHelpKey(AWindow, [APage] { return APage; });
}

}  // namespace kometora
