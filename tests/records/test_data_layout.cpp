// The data folder's layout gives the paths that stored files already have:
// a folder written by an earlier version must be found again.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "records/UDataLayout.h"

namespace kometora {
namespace {

// The expected paths join the data folder, which ends in a slash, directly with each stored name;
// FolderEntry drops the trailing slash, and for an empty data folder it gives the bare folder
// name.
TEST(DataLayout, PathsAreThoseOfTheStoredFiles) {
  const std::string data = "/var/lib/Velmora/Kometora/";
  EXPECT_EQ(InDataFolder(data, TDataName::dnPlayers), "/var/lib/Velmora/Kometora/users.ini");
  EXPECT_EQ(InDataFolder(data, TDataName::dnProtocols), "/var/lib/Velmora/Kometora/Protokolle/");
  EXPECT_EQ(InDataFolder(data, TDataName::dnSearchTests), "/var/lib/Velmora/Kometora/Suchtests/");
  EXPECT_EQ(FolderEntry(data, TDataName::dnProtocols), "/var/lib/Velmora/Kometora/Protokolle");
  EXPECT_EQ(FolderEntry("", TDataName::dnSearchTests), "Suchtests");
  EXPECT_EQ(RecordFile("/d/Protokolle/", "Anna"), "/d/Protokolle/Anna.csv");
}

TEST(DataLayout, PendingFileTakesThePlaceOfTheExtension) {
  const struct {
    const char* Record;
    const char* Pending;
  } Cases[] = {
      {"/d/Protokolle/Anna.csv", "/d/Protokolle/Anna_ausstehend.txt"},
      {"/d/Suchtests/Bert.csv", "/d/Suchtests/Bert_ausstehend.txt"},
      {"/d/Protokolle/Anna.CSV", "/d/Protokolle/Anna.CSV_ausstehend.txt"},  // not ours
      {"Cleo.csv", "Cleo_ausstehend.txt"},
  };
  // Only a lowercase ".csv" ending is replaced; any other ending, such as ".CSV", stays and gets
  // "_ausstehend.txt" after it.
  for (const auto& c : Cases) EXPECT_EQ(PendingFileName(c.Record), c.Pending) << c.Record;
  // 15 is the length of "_ausstehend.txt": 11 characters for the name part and 4 for ".txt".
  EXPECT_EQ(LongestEnding(), 15u);  // "_ausstehend.txt"
}

TEST(DataLayout, DetailFilesAreNamedByTheirLocalStart) {
  std::tm local{};
  local.tm_year = 2026 - 1900;
  // tm_mon counts from zero, so 11 is December.
  local.tm_mon = 11;
  local.tm_mday = 17;
  local.tm_hour = 10;
  local.tm_min = 30;
  local.tm_sec = 5;
  // A value of -1 lets mktime decide on daylight saving, so the moment is local 10:30:05 in any
  // time zone.
  local.tm_isdst = -1;
  const auto started = std::chrono::system_clock::from_time_t(std::mktime(&local));
  EXPECT_EQ(DetailFileName(started), "2026-12-17_10-30-05.csv");
  // A number after the time is added as an underscore and its digits before ".csv", so 2 gives
  // "_2".
  EXPECT_EQ(DetailFileName(started, 2), "2026-12-17_10-30-05_2.csv");
  EXPECT_EQ(DetailFileName(started, 99), "2026-12-17_10-30-05_99.csv");
}

TEST(DataLayout, SpreadsheetLockLiesBesideTheFile) {
  // The lock name is the file's name between ".~lock." and "#", in the same folder.
  EXPECT_EQ(SpreadsheetLockOf("/d/Protokolle/Anna.csv"), "/d/Protokolle/.~lock.Anna.csv#");
  EXPECT_EQ(SpreadsheetLockOf("Anna.csv"), ".~lock.Anna.csv#");
}

}  // namespace
}  // namespace kometora
