// Keys, mouse clicks, the context menu and the about box.
#include <QTextBrowser>
#include <QKeyEvent>
#include <QPainter>
#include <QWindow>
#include <algorithm>

#include "mainwindow_fixture.h"

namespace kometora {
namespace {

// Item returns the menu action of a command, so tests can trigger menu entries as the user would.
class InputTest : public MainWindowTest {
 protected:
  QAction* Item(TCommand ACommand) { return Form->Menu().Item(ACommand); }
};

// Pressed again and again, this fast-forwards a run until it reaches the end screen.
constexpr auto CtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

// Key returns the key code as FormKeyDown leaves it, so KeyAfter 0 expects the window to have used
// the key up and any other value expects it to be passed on. Settings, Stats and Questions count
// the dialogs the key opened.
TEST_F(InputTest, KeysByScreen) {
  struct Case {
    TScreenKind From;
    int Key;
    Qt::KeyboardModifiers Shift;
    TScreenKind To;
    int KeyAfter;     // 0 when the key was used up
    int Settings, Stats, Questions;
  };
  using S = TScreenKind;
  const Case cases[] = {
      {S::scStart, Qt::Key_Right, {}, S::scGame, 0, 0, 0, 0},
      {S::scStart, Qt::Key_Left, Qt::ShiftModifier, S::scGame, 0, 0, 0, 0},
      {S::scStart, Qt::Key_A, {}, S::scStart, 0, 0, 0, 0},
      {S::scStart, Qt::Key_Return, {}, S::scStart, Qt::Key_Return, 0, 0, 0},
      {S::scStart, Qt::Key_F2, {}, S::scStart, Qt::Key_F2, 1, 0, 0},
      {S::scStart, Qt::Key_F3, {}, S::scStart, Qt::Key_F3, 0, 1, 0},
      {S::scStart, Qt::Key_Escape, {}, S::scStart, Qt::Key_Escape, 0, 0, 1},
      {S::scGame, Qt::Key_F2, {}, S::scGame, Qt::Key_F2, 0, 0, 0},
      {S::scGame, Qt::Key_F3, {}, S::scGame, Qt::Key_F3, 0, 0, 0},
      {S::scGame, Qt::Key_Up, {}, S::scGame, 0, 0, 0, 0},
      {S::scGame, Qt::Key_Y, {}, S::scGame, 0, 0, 0, 0},
      {S::scGame, Qt::Key_Space, {}, S::scGame, 0, 0, 0, 0},
      {S::scGame, Qt::Key_Return, {}, S::scGame, Qt::Key_Return, 0, 0, 0},
      {S::scGame, Qt::Key_V, Qt::ControlModifier, S::scGame, Qt::Key_V, 0, 0, 0},
      {S::scEnd, Qt::Key_Return, {}, S::scStart, Qt::Key_Return, 0, 0, 0},
      {S::scEnd, Qt::Key_Enter, {}, S::scStart, Qt::Key_Enter, 0, 0, 0},
      {S::scEnd, Qt::Key_Left, {}, S::scEnd, 0, 0, 0, 0},
      {S::scEnd, Qt::Key_F2, {}, S::scEnd, Qt::Key_F2, 1, 0, 0},
      {S::scEnd, Qt::Key_F3, {}, S::scEnd, Qt::Key_F3, 0, 1, 0},
      {S::scEnd, Qt::Key_Escape, {}, S::scEnd, Qt::Key_Escape, 0, 0, 1},
  };
  // Each case opens a fresh window; to reach the end screen it starts a run and fast-forwards
  // until the screen is no longer scGame.
  for (const Case& c : cases) {
    Open();
    if (c.From != S::scStart) Driver->StartRun(false);
    if (c.From == S::scEnd)
      while (Driver->Screen() == S::scGame) Driver->Key(Qt::Key_V, CtrlShift);
    // The fixture keeps these counters across Open calls, so they are reset only after the setup,
    // which leaves out anything the setup itself showed.
    SettingsShown = StatsShown = 0;
    Questions.clear();
    const std::string label = std::to_string(static_cast<int>(c.From)) + "/" +
                              std::to_string(c.Key);
    EXPECT_EQ(Driver->Key(c.Key, c.Shift), c.KeyAfter) << label;
    EXPECT_EQ(Driver->Screen(), c.To) << label;
    EXPECT_EQ(SettingsShown, c.Settings) << label;
    EXPECT_EQ(StatsShown, c.Stats) << label;
    EXPECT_EQ(static_cast<int>(Questions.size()), c.Questions) << label;
  }
}

TEST_F(InputTest, ArrowKeysPickTheSide) {
  Open();
  Driver->Key(Qt::Key_Left);
  // Reverse true is the run for "Neglect rechts", which the left arrow starts.
  EXPECT_TRUE(Driver->Game()->Reverse()) << "left arrow: Neglect rechts";
  Open();
  Driver->Key(Qt::Key_Right);
  EXPECT_FALSE(Driver->Game()->Reverse());
}

// Through Qt's own delivery: a key press to the window reaches the key
// handler first, and held keys reach the game before the next step.
TEST_F(InputTest, HeldKeysReachTheGameBeforeEachStep) {
  // The window is shown at full size so that Qt gives it a QWindow; sendEvent to that handle goes
  // through Qt's own event delivery instead of the driver.
  Open();
  Form->setGeometry(0, 0, 1920, 1080);
  Form->show();
  QWindow* window = Form->windowHandle();
  ASSERT_NE(window, nullptr);
  auto send = [&](QEvent::Type AType, int AKey, bool ARepeat = false) {
    QKeyEvent ev(AType, AKey, Qt::NoModifier, QString(), ARepeat);
    QCoreApplication::sendEvent(window, &ev);
  };
  // Pressing and releasing the right arrow starts a run and leaves no key held.
  send(QEvent::KeyPress, Qt::Key_Right);
  send(QEvent::KeyRelease, Qt::Key_Right);
  ASSERT_EQ(Driver->Screen(), TScreenKind::scGame);
  send(QEvent::KeyPress, Qt::Key_Up);
  send(QEvent::KeyPress, Qt::Key_Y);
  // One step's worth of time runs exactly one step, and the keys held at that moment are copied
  // into the game's KeyUp, KeyDown and KeyDown2 flags.
  Idle(Step);
  EXPECT_TRUE(Driver->Game()->KeyUp);
  EXPECT_TRUE(Driver->Game()->KeyDown2);
  EXPECT_FALSE(Driver->Game()->KeyDown);
  // An auto-repeated release is no release.
  send(QEvent::KeyRelease, Qt::Key_Up, true);
  Idle(Step);
  EXPECT_TRUE(Driver->Game()->KeyUp);
  send(QEvent::KeyRelease, Qt::Key_Up);
  Idle(Step);
  EXPECT_FALSE(Driver->Game()->KeyUp);
  // Losing the foreground forgets held keys.
  send(QEvent::KeyPress, Qt::Key_Down);
  // Emitting the state change directly stands for losing the foreground; Down, pressed just
  // before, and Y, held since earlier, both count as released at the next step.
  emit qApp->applicationStateChanged(Qt::ApplicationInactive);
  Idle(Step);
  EXPECT_FALSE(Driver->Game()->KeyDown);
  EXPECT_FALSE(Driver->Game()->KeyDown2);
  Form->hide();
}

TEST_F(InputTest, HitAreasIncludeLeftAndTopEdgesOnly) {
  struct Case {
    float X, Y;
    bool Inside;
  };
  // The third and fourth values are the right and bottom edges: (29, 39) is inside, while (30, 25)
  // on the right edge and (15, 40) on the bottom edge are outside, as is (9.99, 25) just left of
  // the left edge.
  const TRectS r{10, 20, 30, 40};
  for (const Case c : {Case{10, 20, true}, Case{29, 39, true},
                       Case{30, 25, false}, Case{15, 40, false},
                       Case{9.99f, 25, false}})
    EXPECT_EQ(r.Contains(c.X, c.Y), c.Inside) << c.X << "," << c.Y;
  // A default rectangle contains no point, so clicks made before any frame has placed the areas
  // hit nothing.
  EXPECT_FALSE(TRectS{}.Contains(0, 0)) << "empty before the first drawing";
}

// The start screen's areas, clicked in paint-box pixels of a 1920 x 1080
// frame drawn into a half-size paint box (the mapping scales by two).
TEST_F(InputTest, ClicksOnTheStartScreen) {
  struct Case {
    Qt::MouseButton Button;
    float LX, LY;  // room units
    TScreenKind To;
    int Reverse;   // -1: no run
    int Menus, Questions;
  };
  using S = TScreenKind;
  const Case cases[] = {
      {Qt::LeftButton, 5, 700, S::scGame, 1, 0, 0},       // left button
      {Qt::LeftButton, 100, 700, S::scGame, 1, 0, 0},     // left text
      {Qt::LeftButton, 1300, 700, S::scGame, 0, 0, 0},    // right text
      {Qt::LeftButton, 1362, 700, S::scGame, 0, 0, 0},    // right button
      {Qt::LeftButton, 1330, 10, S::scStart, -1, 0, 1},   // exit
      {Qt::LeftButton, 1280, 10, S::scStart, -1, 1, 0},   // menu
      {Qt::LeftButton, 600, 400, S::scStart, -1, 0, 0},   // elsewhere
      {Qt::RightButton, 5, 700, S::scStart, -1, 1, 0},    // menu, never a run
      {Qt::MiddleButton, 100, 700, S::scGame, 1, 0, 0},
  };
  for (const Case& c : cases) {
    Open();
    Driver->SetClient(960, 540);
    Driver->DrawFrame(1920, 1080);  // room 1365 wide at this scale
    // A room unit maps to scale frame pixels plus the offset ox, and the result is halved for the
    // 960 x 540 paint box. For (100, 700): x = (140.625 + 0.1875) / 2 gives 70, and y = 984.375 /
    // 2 gives 492.
    const float scale = 1.40625f, ox = 0.1875f;
    MenuShown = 0;
    Questions.clear();
    const int x = static_cast<int>((c.LX * scale + ox) / 2);
    const int y = static_cast<int>(c.LY * scale / 2);
    Driver->Click(c.Button, x, y);
    const std::string label = std::to_string(c.LX) + "," + std::to_string(c.LY);
    EXPECT_EQ(Driver->Screen(), c.To) << label;
    // Reverse is checked only when a run started; 1 expects the left areas to start "Neglect
    // rechts", as the left arrow does.
    if (c.Reverse >= 0 && Driver->Game()) {
      EXPECT_EQ(Driver->Game()->Reverse(), c.Reverse == 1) << label;
    }
    EXPECT_EQ(MenuShown, c.Menus) << label;
    EXPECT_EQ(static_cast<int>(Questions.size()), c.Questions) << label;
  }
}

// (10, 990) is inside the left start button of a 1920 x 1080 frame.
TEST_F(InputTest, TheMouseDoesNothingInARunAndOnlyTheMenuOnTheEndScreen) {
  Open();
  Driver->DrawFrame(1920, 1080);
  Driver->StartRun(false);
  // During a run, neither button over the start area opens the menu, and nothing restarts the run,
  // so Reverse stays as StartRun set it.
  Driver->Click(Qt::RightButton, 10, 990);
  Driver->Click(Qt::LeftButton, 10, 990);
  EXPECT_EQ(MenuShown, 0);
  EXPECT_FALSE(Driver->Game()->Reverse());
  while (Driver->Screen() == TScreenKind::scGame)
    Driver->Key(Qt::Key_V, CtrlShift);
  // On the end screen a left click on the same spot does nothing, while a right click opens the
  // menu.
  Driver->Click(Qt::LeftButton, 10, 990);
  EXPECT_EQ(Driver->Screen(), TScreenKind::scEnd);
  Driver->Click(Qt::RightButton, 10, 990);
  EXPECT_EQ(MenuShown, 1);
}

TEST_F(InputTest, ClicksWaitForAnOpenQuestionAndADrawnFrame) {
  Open();
  // Before DrawFrame every click area is empty, so this click starts no run.
  Driver->Click(Qt::LeftButton, 10, 990);  // nothing drawn yet: scale 0
  EXPECT_EQ(Driver->Screen(), TScreenKind::scStart);
  Driver->DrawFrame(1920, 1080);
  // The click arrives while the Escape question is still open. The screen stays scStart, so clicks
  // are ignored while a question waits, and the answer false keeps the program open.
  Answer = [&] {
    Driver->Click(Qt::LeftButton, 10, 990);  // the left start button
    return false;
  };
  Driver->Key(Qt::Key_Escape);
  EXPECT_EQ(Driver->Screen(), TScreenKind::scStart);
}

// Each switch is stored at once for the player as "0" under "Sound" or "Motor"; the second Open
// reads both back into the menu checks and the sound player.
TEST_F(InputTest, SoundSwitchesAreStoredAndReadBackAtTheNextStart) {
  Open();
  ASSERT_TRUE(Item(TCommand::cmSwitchSound)->isChecked());
  Item(TCommand::cmSwitchSound)->trigger();
  EXPECT_FALSE(Driver->Sound().Enabled());
  EXPECT_EQ(Users().GetUserString(Player, "Sound", ""), "0");
  Item(TCommand::cmSwitchEngine)->trigger();
  EXPECT_FALSE(Driver->Sound().EngineEnabled());
  EXPECT_EQ(Users().GetUserString(Player, "Motor", ""), "0");
  Open();
  EXPECT_FALSE(Item(TCommand::cmSwitchSound)->isChecked());
  EXPECT_FALSE(Item(TCommand::cmSwitchEngine)->isChecked());
  EXPECT_FALSE(Driver->Sound().Enabled());
}

TEST_F(InputTest, SettingsAreAppliedOnlyAfterOk) {
  Open();
  // Both passes write 20 minutes through the dialog, but only the pass that returns true reloads
  // the options, so after the cancelled pass Minutes keeps the 5 from SetUp.
  for (bool ok : {false, true}) {
    OnSettings = [ok](TUserManager& AUsers) {
      AUsers.SetUserString("Minuten", "20");
      return ok;
    };
    Item(TCommand::cmSettings)->trigger();
    EXPECT_EQ(Driver->Opt().Minutes, ok ? 20 : 5);
  }
  Driver->StartRun(false);
  // During a run these items do nothing, so SettingsShown stays at the two calls made by the loop
  // above.
  Item(TCommand::cmSettings)->trigger();
  Item(TCommand::cmStats)->trigger();
  Item(TCommand::cmChangePlayer)->trigger();
  EXPECT_EQ(SettingsShown, 2) << "nothing of this during a run";
  EXPECT_EQ(StatsShown, 0);
}

TEST_F(InputTest, CancellingAnotherPlayerKeepsTheCurrentOne) {
  Open();
  const QString title = Form->windowTitle();
  EXPECT_EQ(title, QStringLiteral("Kometora  -  Anna"));
  // With no player chosen, Welcome stands for a cancelled dialog; the current player and the title
  // must stay.
  Chosen.reset();
  Item(TCommand::cmChangePlayer)->trigger();
  EXPECT_EQ(Form->Session().PlayerName(), Player);
  EXPECT_EQ(Form->windowTitle(), title);
  // Choosing another player shows the start screen with that player.
  Users().SaveUser("Bernd");
  Users().SetCurrentUser("Bernd");
  Users().SetUserString("Minuten", "30");
  Users().SetCurrentUser(Player);
  Chosen = "Bernd";
  Item(TCommand::cmChangePlayer)->trigger();
  EXPECT_EQ(Form->Session().PlayerName(), "Bernd");
  EXPECT_EQ(Users().LastUser(), "Bernd");
  EXPECT_EQ(Driver->Opt().Minutes, 30);
  EXPECT_EQ(Form->windowTitle(), QStringLiteral("Kometora  -  Bernd"));
}

TEST_F(InputTest, MenuCaptionsAndTheAboutBox) {
  Open();
  QStringList captions;
  // Separators become "-" and all captions are joined with "|", so one comparison checks both the
  // order and the text; the part after the tab is the key name.
  for (QAction* a : Form->Menu().Menu().actions())
    captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
  EXPECT_EQ(captions.join(QStringLiteral("|")),
            QStringLiteral("Einstellungen ...\tF2|Spieler wechseln ...|"
                           "Verlauf ...\tF3|Protokoll öffnen|Klänge|"
                           "Motorgeräusch|-|Suchtest ...\tF5|Suchtest drucken ...\tF6|"
                           "Papierbogen eintragen ...\tF7|-|Fortschritt ...\tF8|"
                           "Übersicht ...\tF9|-|Über Kometora ...|-|Beenden\tEsc"));
  Item(TCommand::cmAbout)->trigger();
  ASSERT_EQ(Infos.size(), 1u);
  // %1 is the assets folder, %2 the data folder and %3 the version. The sounds count as 12 of 12
  // because the recording media control answers every command with success.
  const QString expected =
      QStringLiteral("Über Kometora|Kometora %3\r\n"
                     "Training bei Neglect durch optokinetische Stimulation\r\n\r\n"
                     "Grafiken: %1\r\nKlänge: 12 von 12\r\nDaten: %2")
          .arg(QString::fromStdString(std::string(KOMETORA_TEST_ASSETS) + "/"),
               QString::fromStdString(GetDataFolder()),
               QStringLiteral(KOMETORA_TEST_VERSION));
  EXPECT_EQ(Infos[0], expected);
  Item(TCommand::cmProtocol)->trigger();
  EXPECT_EQ(ProtocolShown, 1);
  // Answer is unset here, so the Confirm callback returns false and the window stays open.
  Item(TCommand::cmAskProgram)->trigger();
  EXPECT_EQ(Questions.back(), QStringLiteral("Möchten Sie das Programm beenden?"));
}

// The search test's three windows open by key and menu for the current
// player, and never during a run.
TEST_F(InputTest, SearchTestKeysAndItemsOpenForThePlayerOutsideARun) {
  using enum TCommand;
  using TOpened = std::vector<std::pair<TCommand, std::string>>;
  Open();
  // F5, F6 and F7 each open a search-test window through the SearchTest callback, recorded in
  // press order with the current player.
  for (const int key : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7}) Driver->Key(key);
  EXPECT_EQ(SearchTests, (TOpened{{cmSearchTest, Player}, {cmPrintSearchSheet, Player},
                                  {cmEnterPaperSheet, Player}}));
  SearchTests.clear();
  for (const TCommand command : {cmEnterPaperSheet, cmSearchTest}) Item(command)->trigger();
  EXPECT_EQ(SearchTests, (TOpened{{cmEnterPaperSheet, Player}, {cmSearchTest, Player}}));
  SearchTests.clear();
  // During a run neither the F5 key nor the menu item opens anything.
  Driver->StartRun(false);
  Driver->Key(Qt::Key_F5);
  Item(cmSearchTest)->trigger();
  EXPECT_TRUE(SearchTests.empty());
}

// "Fortschritt" and "Übersicht" open by key and menu, never during a run.
TEST_F(InputTest, CourseKeysAndItemsOpenOutsideARun) {
  using enum TCommand;
  using TOpened = std::vector<std::pair<TCommand, std::string>>;
  Open();
  Driver->Key(Qt::Key_F8);
  Driver->Key(Qt::Key_F9);
  Item(cmOverview)->trigger();
  Item(cmProgress)->trigger();
  // F8 and F9 open in key order, then the two menu items in trigger order, four entries in all.
  EXPECT_EQ(CourseWindows, (TOpened{{cmProgress, Player}, {cmOverview, Player},
                                    {cmOverview, Player}, {cmProgress, Player}}));
  CourseWindows.clear();
  Driver->StartRun(false);
  Driver->Key(Qt::Key_F9);
  Item(cmProgress)->trigger();
  EXPECT_TRUE(CourseWindows.empty());
}

// F1 shows the game's help beside the window, outside a run.
TEST_F(InputTest, F1ShowsTheHelpOfTheGameOutsideARun) {
  Open();
  Driver->StartRun(false);
  Driver->Key(Qt::Key_F1);
  // During a run F1 creates no help browser; after ShowStartScreen it creates one as a child of
  // the form.
  EXPECT_EQ(Form->findChild<QTextBrowser*>(), nullptr);
  Form->Run().ShowStartScreen();
  Driver->Key(Qt::Key_F1);
  const QTextBrowser* help = Form->findChild<QTextBrowser*>();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->source().toString(), "qrc:/help/hauptfenster.html");
}

TEST_F(InputTest, MissingPicturesAreListedOnceAndTheAboutBoxNamesTheFolder) {
  auto c = Context();
  // Missing folders for pictures and sounds, with no media control, make a window with no assets;
  // a single info listing the missing pictures appears at the first show.
  c.AssetsFolder = GetDataFolder() + "nirgends/";
  c.Media = nullptr;
  c.SoundFolder = GetDataFolder() + "stumm/";
  Form = std::make_unique<TFormMain>(c);
  Driver = std::make_unique<TFormDriver>(*Form);
  Driver->FormShow();
  ASSERT_EQ(Infos.size(), 1u);
  EXPECT_TRUE(Infos[0].startsWith(QStringLiteral(
      "Kometora|Einige Grafiken fehlen in\r\n") +
      QString::fromStdString(c.AssetsFolder) + QStringLiteral("\r\n\r\n")));
  EXPECT_TRUE(Infos[0].contains(QStringLiteral("Sternenhimmel.png\r\n")));
  Item(TCommand::cmAbout)->trigger();
  // The about box then names the folder that was searched and counts 0 of 12 sounds.
  EXPECT_TRUE(Infos[1].contains(QStringLiteral("Grafiken: ") +
                                QString::fromStdString(c.AssetsFolder) +
                                QStringLiteral("\r\nKlänge: 0 von 12\r\n")));
  // A run without pictures still runs and draws.
  Driver->SetClient(800, 600);
  Driver->StartRun(false);
  QImage img(800, 600, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&img);
  Form->BoxDraw(p, QRectF(0, 0, 800, 600));
  Idle(250);
  // 250 ms at 12.5 ms per step gives 20 steps, the cap for one call, even without pictures.
  EXPECT_EQ(Steps(), 20);
}

// Here the folder is missing; an account outside the folder's group sees the
// same. Told once, before the player is chosen; choosing again says nothing.
TEST_F(InputTest, ADataFolderThatCannotBeWrittenIsToldBeforeTheWelcome) {
  auto c = Context();
  // The missing "gesperrt" folder stands for one that cannot be written. The welcome callback
  // records how many infos existed at its first call, and 1 there means the warning came before
  // the player choice.
  c.DataFolder = GetDataFolder() + "gesperrt/";
  std::size_t infosAtWelcome = 0;
  int welcomes = 0;
  c.Welcome = [&](TUserManager&) {
    if (++welcomes == 1) infosAtWelcome = Infos.size();
    return Chosen;
  };
  Form = std::make_unique<TFormMain>(c);
  Driver = std::make_unique<TFormDriver>(*Form);
  Driver->FormShow();
  // Changing the player calls Welcome a second time; the count check below shows that this adds no
  // second warning.
  Item(TCommand::cmChangePlayer)->trigger();
  ASSERT_EQ(welcomes, 2);
  ASSERT_EQ(infosAtWelcome, 1u);
  const QString warning =
      QStringLiteral("Kometora|Der Datenordner ") +
      QString::fromStdString(c.DataFolder) +
      QStringLiteral(
          " ist für dieses Benutzerkonto nicht beschreibbar.\r\n"
          "Spieler und Protokolle können so nicht gespeichert werden. Bitte "
          "lassen Sie das Benutzerkonto in die Gruppe \"users\" aufnehmen.");
  EXPECT_EQ(Infos[0], warning);
  EXPECT_EQ(std::count(Infos.begin(), Infos.end(), warning), 1);
}

// The sounds are opened while the welcome dialog waits for a choice, not
// before it appears; they are ready once a player is chosen.
TEST_F(InputTest, TheWelcomeDoesNotWaitForTheSounds) {
  auto c = Context();
  std::size_t commandsAtWelcome = 0;
  bool welcomed = false;
  // The welcome records how many media commands were sent before it; 0 means the sounds are opened
  // only while it waits.
  c.Welcome = [&](TUserManager&) {
    welcomed = true;
    commandsAtWelcome = Media.Log.size();
    return Chosen;
  };
  Form = std::make_unique<TFormMain>(c);
  Driver = std::make_unique<TFormDriver>(*Form);
  Driver->FormShow();
  ASSERT_TRUE(welcomed);
  EXPECT_EQ(commandsAtWelcome, 0u);
  // Once FormShow returns, all 12 sounds are ready, and more than 12 commands have been sent.
  EXPECT_EQ(Driver->Sound().ReadyCount(), 12);
  EXPECT_GT(Media.Log.size(), 12u);
}

}  // namespace
}  // namespace kometora
