/*
 * Checks how player options are read back from the user store: defaults for missing keys or names,
 * conversion and clamping of stored text, quotes from hand-edited files, the one text that turns a
 * flag on, the speaker swap and the drift names. Each test gets a temporary folder holding Anna as
 * the current player. Tests write keys through TUserManager or straight into the file, then read
 * them back through LoadPlayerOptions or the smaller readers.
 */
#include <gtest/gtest.h>

#include "temp_folder.h"
#include "settings/USettings.h"
#include "players/UUserManager.h"

namespace kometora {
namespace {

class SettingsTest : public ::testing::Test {
 protected:
  test::TTempFolder FFolder;
  TUserManager FUsers{FFolder.Path()};

  void SetUp() override {
    FUsers.SaveUser("Anna");
    FUsers.SetCurrentUser("Anna");
  }
};

// Compares all ten fields, so a field added to TPlayerOptions must be added here before these
// tests can see it.
bool operator==(const TPlayerOptions& A, const TPlayerOptions& B) {
  return A.Sound == B.Sound && A.Engine == B.Engine && A.Wide == B.Wide &&
         A.Minutes == B.Minutes && A.Tempo == B.Tempo && A.Drift == B.Drift &&
         A.Diagonal == B.Diagonal && A.Emergency == B.Emergency &&
         A.Stereo == B.Stereo && A.Hunter == B.Hunter;
}

TEST_F(SettingsTest, APlayerWithoutKeysAndAnEmptyNameLoadTheDefaults) {
  // The brace list fills the fields in declared order.
  const TPlayerOptions defaults{true, true, true, 10, 100, 2, true, true, false, true};
  EXPECT_TRUE(LoadPlayerOptions(FUsers, "Anna") == defaults);
  FUsers.SetUserString("Minuten", "30");
  // An empty name gets the defaults even though Anna, the current player, now has Minuten 30
  // stored.
  EXPECT_TRUE(LoadPlayerOptions(FUsers, "") == defaults);
}

// Stored text and what it loads as.
TEST_F(SettingsTest, StoredTextsLoadConvertedAndClamped) {
  struct TCase {
    const char* Key;
    const char* Stored;
    // Points to the one field that each case checks.
    std::int32_t TPlayerOptions::*Field;
    std::int32_t Loaded;
  };
  // Minutes are held to 5..60. A decimal, an overflowing number or "-" gives 10, while a leading
  // plus is accepted. Tempo 0, 1 and 2 load as 70, 100 and 120, other numbers are held to 70..120,
  // and a word gives 100. Drift is held to 0..3, and a word gives 2.
  const TCase cases[] = {
      {"Minuten", "3", &TPlayerOptions::Minutes, 5},
      {"Minuten", "90", &TPlayerOptions::Minutes, 60},
      {"Minuten", "abc", &TPlayerOptions::Minutes, 10},
      {"Minuten", "", &TPlayerOptions::Minutes, 10},
      {"Minuten", "+25", &TPlayerOptions::Minutes, 25},
      {"Minuten", "12.5", &TPlayerOptions::Minutes, 10},
      {"Minuten", "99999999999", &TPlayerOptions::Minutes, 10},
      {"Minuten", "-", &TPlayerOptions::Minutes, 10},
      {"Tempo", "0", &TPlayerOptions::Tempo, 70},
      {"Tempo", "1", &TPlayerOptions::Tempo, 100},
      {"Tempo", "2", &TPlayerOptions::Tempo, 120},
      {"Tempo", "3", &TPlayerOptions::Tempo, 70},
      {"Tempo", "150", &TPlayerOptions::Tempo, 120},
      {"Tempo", "85", &TPlayerOptions::Tempo, 85},
      {"Tempo", "73", &TPlayerOptions::Tempo, 73},
      {"Tempo", "-2147483648", &TPlayerOptions::Tempo, 70},
      {"Tempo", "schnell", &TPlayerOptions::Tempo, 100},
      {"Wandern", "7", &TPlayerOptions::Drift, 3},
      {"Wandern", "-1", &TPlayerOptions::Drift, 0},
      {"Wandern", "1", &TPlayerOptions::Drift, 1},
      {"Wandern", "x", &TPlayerOptions::Drift, 2},
  };
  for (const TCase& c : cases) {
    FUsers.SetUserString(c.Key, c.Stored);
    // The name is read back as "anna" although it was stored for "Anna", so the name lookup must
    // ignore letter case.
    EXPECT_EQ(LoadPlayerOptions(FUsers, "anna").*c.Field, c.Loaded)
        << c.Key << "=" << c.Stored;
  }
}

// Hand-edited files from Windows: one pair of matching quotes around a value
// is dropped, as the Windows profile functions do; anything else stays.
TEST_F(SettingsTest, QuotedValuesOfAHandEditedFileLoadWithoutTheirQuotes) {
  struct TCase {
    const char* Line;
    std::int32_t Minutes;
    bool Sound;
  };
  // Spaces inside a quote pair stay, so " 20 " is no number. Sound is on only when its value
  // becomes exactly 1.
  const TCase cases[] = {
      {"Minuten=\"20\"\nSound=\"0\"", 20, false},
      {"Minuten='20'\nSound='0'", 20, false},
      {"Minuten = \"20\"  \nSound= '1' ", 20, true},
      {"Minuten=\"20\nSound=\"1", 10, false},       // unmatched: part of the value
      {"Minuten=20\"\nSound=1'", 10, false},
      {"Minuten=\"20'\nSound='1\"", 10, false},     // two different quotes
      {"Minuten=\"'20'\"\nSound=\"\"", 10, false},  // one pair only; empty is not "1"
      {"Minuten=\" 20 \"\nSound=\"", 10, false},
  };
  for (const TCase& c : cases) {
    // Each case replaces the whole file.
    test::WriteFile(FFolder.Path() + "users.ini", std::string("[Anna]\n") + c.Line + "\n");
    const TPlayerOptions options = LoadPlayerOptions(FUsers, "Anna");
    EXPECT_EQ(options.Minutes, c.Minutes) << c.Line;
    EXPECT_EQ(options.Sound, c.Sound) << c.Line;
  }
}

TEST_F(SettingsTest, OnlyOneIsOnForEveryFlag) {
  const std::pair<const char*, bool TPlayerOptions::*> flags[] = {
      {"Sound", &TPlayerOptions::Sound},       {"Motor", &TPlayerOptions::Engine},
      {"Breitbild", &TPlayerOptions::Wide},    {"Schraeg", &TPlayerOptions::Diagonal},
      {"Notfall", &TPlayerOptions::Emergency}, {"Stereo", &TPlayerOptions::Stereo},
      {"Ufo", &TPlayerOptions::Hunter}};
  for (const auto& [key, field] : flags) {
    // Only the exact text 1 counts as on. A stored empty value is off, although a missing key
    // loads as on.
    for (const char* stored : {"ja", "true", "", "0", "01", "11"}) {
      FUsers.SetUserString(key, stored);
      EXPECT_FALSE(LoadPlayerOptions(FUsers, "Anna").*field) << key << "=" << stored;
    }
    FUsers.SetUserString(key, FlagText(true));
    EXPECT_TRUE(LoadPlayerOptions(FUsers, "Anna").*field) << key;
    EXPECT_TRUE(ReadFlag(FUsers, "Anna", key, "0"));
  }
  EXPECT_EQ(FlagText(false), "0");
}

TEST_F(SettingsTest, SpeakersSwappedOnlyForGetauschtInAnyCase) {
  // No stored value means not swapped.
  EXPECT_FALSE(SpeakersSwapped(FUsers));
  // A hand-edited file may quote the value; the quotes are not part of it.
  const std::pair<const char*, bool> cases[] = {
      {"getauscht", true},   {"GeTauSCHT", true},   {"\"getauscht\"", true},
      {"normal", false},     {"getauscht!", false}, {"", false}};
  // Letter case does not matter, and one pair of quotes is dropped.
  for (const auto& [stored, swapped] : cases) {
    FUsers.SetProgramString("Lautsprecher", stored);
    EXPECT_EQ(SpeakersSwapped(FUsers), swapped) << stored;
  }
}

// Any value outside 0..3 gets the name of mode 2, normal.
TEST(DriftNameTest, NamesTheFourModesAndNormalOutside) {
  const std::pair<std::int32_t, const char*> cases[] = {
      {0, "gar nicht"}, {1, "halb so weit"}, {2, "normal"}, {3, "weiter"},
      {5, "normal"},    {-1, "normal"},      {INT32_MIN, "normal"}};
  for (const auto& [drift, name] : cases) EXPECT_EQ(DriftName(drift), name) << drift;
}

}  // namespace
}  // namespace kometora
