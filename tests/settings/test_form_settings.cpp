// The settings dialog over a real player file, on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>
#include <iterator>

#include "players/UUserManager.h"
#include "temp_folder.h"
#include "settings/UFormSettings.h"

namespace kometora {
namespace {

// NearestIndex returns the index of the nearest choice, and the earlier index on a tie. For
// example, 9 is as near choice 1 (8, as the dialog test shows) as choice 2 (10), so it gets 1.
// Values far outside the range, even the largest int, land on the first or last index.
TEST(SettingsNearest, FirstNearestEntryWins) {
  const std::vector<std::pair<int, int>> cases = {
      {5, 0}, {9, 1}, {11, 2}, {13, 3}, {25, 5}, {60, 6}, {-100, 0}, {2147483647, 6}};
  for (const auto& [value, index] : cases)
    EXPECT_EQ(NearestIndex(MinuteChoices, value), index) << value;
  // An empty list has no nearest entry and gives -1.
  EXPECT_EQ(NearestIndex({}, 3), -1);
}

// Each test starts with a temporary folder whose player file holds Anna as the current player, so
// the dialog has a player to show.
class Settings : public ::testing::Test {
 protected:
  // FUsers takes its path from FFolder, which works only because FFolder is declared first and so
  // is built first.
  Settings() : FUsers(FFolder.Path()) {
    FUsers.SaveUser("Anna");
    FUsers.SetCurrentUser("Anna");
  }
  // The default "-" tells a key that was never written apart from one written empty.
  std::string Key(const char* AKey) { return FUsers.GetUserString("Anna", AKey, "-"); }
  std::string FileBytes() {
    std::ifstream file(FUsers.FileName(), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }
  // Runs Execute; AAct works on the open dialog inside its modal loop.
  bool Execute(std::function<void(TFormSettings&)> AAct) {
    // The zero timer fires only once the dialog's modal loop runs events, so AAct finds the dialog
    // as the active modal widget. AAct must close the dialog, or the Execute call below never
    // returns.
    QTimer::singleShot(0, [AAct] {
      auto* dialog = qobject_cast<TFormSettings*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      AAct(*dialog);
    });
    return TFormSettings::Execute(nullptr, FUsers);
  }

  test::TTempFolder FFolder;
  TUserManager FUsers;
};

// Each round reopens the dialog on a new stored value, and OK writes the selected entry back. So 9
// becomes 8, and 3, below every choice, becomes the first choice, 5.
TEST_F(Settings, StoredMinutesSelectTheNearestChoiceAndOkStoresIt) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"9", "8"}, {"11", "10"}, {"25", "20"}, {"60", "30"}, {"3", "5"}};
  for (const auto& [stored, shown] : cases) {
    FUsers.SetUserString("Minuten", stored);
    EXPECT_TRUE(Execute([](TFormSettings& d) { d.ButtonOK->click(); }));
    EXPECT_EQ(Key("Minuten"), shown) << stored;
  }
}

// Builds the dialog without running it, to read its widgets as they start.
TEST_F(Settings, ShowsTitleTempoAndChoices) {
  FUsers.SetUserString("Tempo", "73");
  FUsers.SetUserString("Wandern", "1");
  TFormSettings d(nullptr, FUsers);
  EXPECT_EQ(d.windowTitle(), "Kometora - Einstellungen");
  EXPECT_EQ(d.size(), QSize(500, 604));
  EXPECT_EQ(d.LabelTitle->text(), "Einstellungen für Anna");
  // Which folder the options go to: whole as a tip, shortened where it
  // does not fit beside the buttons.
  const QString folder = QString::fromStdString(FFolder.Path()).chopped(1);
  EXPECT_EQ(d.LabelDataFolder->toolTip(), folder);
  EXPECT_TRUE(d.LabelDataFolder->text().startsWith("Datenordner: "));
  // The shortened text must fit within the label, and the label must end left of the OK button.
  EXPECT_LE(d.LabelDataFolder->fontMetrics().horizontalAdvance(d.LabelDataFolder->text()),
            d.LabelDataFolder->width());
  EXPECT_LE(d.LabelDataFolder->geometry().right(), d.ButtonOK->geometry().left());
  EXPECT_EQ(d.TrackTempo->value(), 73);
  EXPECT_EQ(d.LabelTempoValue->text(), "73 %");
  d.TrackTempo->setValue(100);
  EXPECT_EQ(d.LabelTempoValue->text(), "100 % (normal)");
  d.TrackTempo->setFocus();
  // The arrow key steps the tempo by 5 and Page Up by 10, so 100 goes to 105 and then 115. Setting
  // 200 is held at the maximum, 120.
  QTest::keyClick(d.TrackTempo, Qt::Key_Right);
  EXPECT_EQ(d.LabelTempoValue->text(), "105 %");
  QTest::keyClick(d.TrackTempo, Qt::Key_PageUp);
  EXPECT_EQ(d.TrackTempo->value(), 115);
  d.TrackTempo->setValue(200);
  EXPECT_EQ(d.TrackTempo->value(), 120);
  // No Minuten is stored, so the default 10 selects index 2; the stored Wandern 1 selects drift
  // index 1.
  ASSERT_EQ(d.ComboMinutes->count(), 7);
  EXPECT_EQ(d.ComboMinutes->itemText(0), "5 Minuten");
  EXPECT_EQ(d.ComboMinutes->itemText(2), "10 Minuten");
  EXPECT_EQ(d.ComboMinutes->currentIndex(), 2);
  ASSERT_EQ(d.ComboDrift->count(), 4);
  EXPECT_EQ(d.ComboDrift->itemText(0), "gar nicht - das Schiff bleibt am Start");
  EXPECT_EQ(d.ComboDrift->currentIndex(), 1);
  // The text is wrapped over lines; joining them with spaces compares only the sentence.
  EXPECT_EQ(d.CheckStereo->text().replace('\n', ' '),
            "Geräusche vor allem aus dem Lautsprecher der vernachlässigten Seite");
}

// Return acts as OK. Every key is written with its default although none was stored, and the
// speaker side goes to the program section.
TEST_F(Settings, OkWithoutChangesWritesEveryKey) {
  EXPECT_TRUE(Execute([](TFormSettings& d) { QTest::keyClick(&d, Qt::Key_Return); }));
  const std::vector<std::pair<const char*, const char*>> keys = {
      {"Sound", "1"}, {"Motor", "1"},   {"Breitbild", "1"}, {"Minuten", "10"},
      {"Tempo", "100"}, {"Wandern", "2"}, {"Schraeg", "1"},  {"Notfall", "1"},
      {"Stereo", "0"}, {"Ufo", "1"}};
  for (const auto& [key, value] : keys) EXPECT_EQ(Key(key), value) << key;
  EXPECT_EQ(FUsers.GetProgramString("Lautsprecher", "-"), "normal");
}

// GETAUSCHT in capitals still checks the swap box. Each click inverts a box, so Stereo turns on,
// the other flags turn off, and the unchecked swap writes "normal".
TEST_F(Settings, OkStoresChangedValues) {
  FUsers.SetProgramString("Lautsprecher", "GETAUSCHT");
  EXPECT_TRUE(Execute([](TFormSettings& d) {
    EXPECT_TRUE(d.CheckSwap->isChecked());
    for (QCheckBox* box : {d.CheckSound, d.CheckEngine, d.CheckSwap, d.CheckWide,
                           d.CheckDiagonal, d.CheckEmergency, d.CheckStereo,
                           d.CheckHunter})
      box->click();
    d.ComboMinutes->setCurrentIndex(6);
    d.ComboDrift->setCurrentIndex(0);
    d.TrackTempo->setValue(85);
    d.ButtonOK->click();
  }));
  const std::vector<std::pair<const char*, const char*>> keys = {
      {"Sound", "0"}, {"Motor", "0"},  {"Breitbild", "0"}, {"Minuten", "30"},
      {"Tempo", "85"}, {"Wandern", "0"}, {"Schraeg", "0"},  {"Notfall", "0"},
      {"Stereo", "1"}, {"Ufo", "0"}};
  for (const auto& [key, value] : keys) EXPECT_EQ(Key(key), value) << key;
  EXPECT_EQ(FUsers.GetProgramString("Lautsprecher", "-"), "normal");
}

// Changes made before leaving by Cancel, Escape or closing must leave the file byte for byte as it
// was before the first round.
TEST_F(Settings, CancelEscAndCloseWriteNothing) {
  const std::string before = FileBytes();
  for (int way = 0; way < 3; ++way) {
    EXPECT_FALSE(Execute([way](TFormSettings& d) {
      d.CheckSound->click();
      d.TrackTempo->setValue(120);
      if (way == 0) d.ButtonCancel->click();
      if (way == 1) QTest::keyClick(&d, Qt::Key_Escape);
      if (way == 2) d.close();
    })) << way;
    EXPECT_EQ(FileBytes(), before) << way;
  }
}

}  // namespace
}  // namespace kometora
