/*
 * Builds the context menu from the fixed table below: one QAction per row, in row order, with a
 * separator wherever the group changes. Each action hands its row's command to FOnCommand. FItems
 * is filled in the same order as the table, so ShowSwitches and Item find a row's action by the
 * row's index. Checkable rows start checked until ShowSwitches sets them from the options.
 */
#include "mainwindow/UMainMenu.h"

#include <QCursor>
#include <QMenu>
#include <QWidget>

#include <array>
#include <utility>

#include "mainwindow/UKeyTable.h"

namespace kometora {
namespace {

// A line stands between two groups. Features beside the old ones add their
// items in a group of their own.
enum class TMenuGroup { mgSideWindows, mgSearchTest, mgProgress, mgAbout, mgQuit };

// One row of the menu: its position in MenuItems is both its place in the menu and its index in
// FItems.
struct TMenuItem {
  TMenuGroup Group;
  const char* Caption;  // UTF-8
  TCommand Command;
  bool Checkable;       // a switch, checked until the options say otherwise
};

using enum TMenuGroup;
using enum TCommand;

// clang-format off
constexpr std::array<TMenuItem, 13> MenuItems{{
    // Group        Caption                      Command             Checkable
    {mgSideWindows, "Einstellungen ...",         cmSettings,         false},
    {mgSideWindows, "Spieler wechseln ...",      cmChangePlayer,     false},
    {mgSideWindows, "Verlauf ...",               cmStats,            false},
    {mgSideWindows, "Protokoll öffnen",          cmProtocol,         false},
    {mgSideWindows, "Klänge",                    cmSwitchSound,      true},
    {mgSideWindows, "Motorgeräusch",             cmSwitchEngine,     true},
    {mgSearchTest,  "Suchtest ...",              cmSearchTest,       false},
    {mgSearchTest,  "Suchtest drucken ...",      cmPrintSearchSheet, false},
    {mgSearchTest,  "Papierbogen eintragen ...", cmEnterPaperSheet,  false},
    {mgProgress,    "Fortschritt ...",           cmProgress,         false},
    {mgProgress,    "Übersicht ...",             cmOverview,         false},
    {mgAbout,       "Über Kometora ...",         cmAbout,            false},
    {mgQuit,        "Beenden",                   cmAskProgram,       false},
}};
// clang-format on

// The key after the tab is shown right-aligned as a hint only; the key
// itself acts through the key handler.
QString CaptionOf(const TMenuItem& AItem) {
  const QString caption = QString::fromUtf8(AItem.Caption);
  // An empty key name leaves the caption without a tab, so no hint column is shown for that item.
  const QString key = KeyName(AItem.Command);
  return key.isEmpty() ? caption : caption + QStringLiteral("\t") + key;
}

}  // namespace

TMainMenu::TMainMenu(QWidget* AParent, TCommandEvent AOnCommand,
                     std::function<void(QMenu&)> APopup)
    : QObject(AParent),
      FMenu(new QMenu(AParent)),
      FOnCommand(std::move(AOnCommand)),
      FPopup(std::move(APopup)) {
  // Must run here, before any call to ShowSwitches or Item, because both index FItems by table
  // position.
  CreateMenu();
}

void TMainMenu::CreateMenu() {
  for (std::size_t i = 0; i < MenuItems.size(); ++i) {
    const TMenuItem& item = MenuItems[i];
    // The five groups in the table give four separators, for example between row 5 (mgSideWindows)
    // and row 6 (mgSearchTest).
    if (i > 0 && MenuItems[i - 1].Group != item.Group) FMenu->addSeparator();
    QAction* action = FMenu->addAction(CaptionOf(item));
    action->setCheckable(item.Checkable);
    // Switches start checked; every other item is set unchecked.
    action->setChecked(item.Checkable);
    // The command is captured by value, so each action keeps its own row's command.
    connect(action, &QAction::triggered, this,
            [this, command = item.Command] { FOnCommand(command); });
    FItems.push_back(action);
  }
}

void TMainMenu::PopupAtCursor() {
  // A supplied FPopup decides how and where the menu appears; otherwise exec shows it at the
  // pointer and returns once it closes.
  if (FPopup)
    FPopup(*FMenu);
  else
    FMenu->exec(QCursor::pos());
}

// FItems has one entry per table row, so index i is valid for every row.
void TMainMenu::ShowSwitches(const std::function<bool(TCommand)>& AIsOn) {
  for (std::size_t i = 0; i < MenuItems.size(); ++i)
    if (MenuItems[i].Checkable) FItems[i]->setChecked(AIsOn(MenuItems[i].Command));
}

QAction* TMainMenu::Item(TCommand ACommand) const {
  // Linear search; no two rows share a command, so the first match is the only one.
  for (std::size_t i = 0; i < MenuItems.size(); ++i)
    if (MenuItems[i].Command == ACommand) return FItems[i];
  return nullptr;
}

}  // namespace kometora
