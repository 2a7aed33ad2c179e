// The stored search tests against what only POSIX can put in their way here:
// a full disk (a small tmpfs, as root) and a named pipe in a file's place.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <iostream>

#include "searchtest/USearchTestStore.h"
#include "data_test_util.h"
#include "small_disk.h"

namespace kometora {
namespace {

namespace fs = std::filesystem;

std::size_t EntryCount(const std::string& AFolder) {
  std::error_code error;
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(AFolder, error), {}));
}

TSearchRecord RecordOn(const TSheet& ASheet) {
  TSearchRecord record{TTestKind::tkScreen, {CurrentLayoutVersion, 5}, {}, {}, 60000};
  record.Started = std::chrono::system_clock::from_time_t(1765963805);
  for (std::size_t i = 0; i < 10; ++i)
    record.Clicks.push_back(ClassifyClick(ASheet, record.Clicks, 1000 * static_cast<int>(i),
                                          ASheet.Symbols[i].X, ASheet.Symbols[i].Y));
  return record;
}

// On a full disk the test is refused with a message, no file is left half
// written, and an existing summary stays as it was; with room again it is
// stored.
int FullDiskScenario(const std::string& AMount) {
  const std::string folder = AMount + "/Suchtests/";
  const TSheet sheet = MakeSheet(5, CurrentLayoutVersion).value();
  TSearchRecord record = RecordOn(sheet);
  if (!StoreSearchTest(folder, "Anna", sheet, record).Stored) return std::cerr << "no room at all\n", 1;
  const std::string summary = test::ReadFile(folder + "Anna.csv");
  test::FillDisk(AMount + "/filler");
  record.Started += std::chrono::seconds(5);
  for (const char* player : {"Anna", "Bert"}) {
    const TStoreResult result = StoreSearchTest(folder, player, sheet, record);
    if (result.Stored) return std::cerr << player << " reported stored on a full disk\n", 2;
    if (result.Message.rfind("Der Suchtest kann nicht gespeichert werden:", 0) != 0)
      return std::cerr << "message: " << result.Message << "\n", 3;
  }
  if (test::ReadFile(folder + "Anna.csv") != summary) return std::cerr << "summary changed\n", 4;
  if (EntryCount(folder + "Anna") != 1 || EntryCount(folder + "Bert") != 0 ||
      fs::exists(folder + "Bert.csv") || fs::exists(folder + "Anna_ausstehend.txt"))
    return std::cerr << "a file was left\n", 5;
  fs::remove(AMount + "/filler");
  if (!StoreSearchTest(folder, "Anna", sheet, record).Stored) return std::cerr << "not stored later\n", 6;
  return ReadSearchTests(folder, "Anna").size() == 2 ? 0 : 7;
}

TEST(SearchTestOddFiles, AFullDiskStoresNothingHalfWay) {
  test::TTempFolder root;
  const std::string mount = root.Path() + "disk";
  fs::create_directories(mount);
  const int result = test::RunOnSmallDisk(mount, [&] { return FullDiskScenario(mount); });
  ASSERT_NE(result, test::NoSmallDisk) << "no small disk could be mounted: see above why";
  EXPECT_EQ(result, 0) << "see the reason printed above";
}

// A pipe in the summary's place never blocks the store: the line waits in
// the pending file. One in a detail file's place is passed over.
TEST(SearchTestOddFiles, PipesNeitherBlockNorTakeTheTest) {
  test::TTempFolder root;
  const std::string folder = root.Path() + "Suchtests/";
  const TSheet sheet = MakeSheet(5, CurrentLayoutVersion).value();
  const TSearchRecord record = RecordOn(sheet);
  fs::create_directories(folder + "Anna");
  ASSERT_EQ(::mkfifo((folder + "Anna.csv").c_str(), 0666), 0);
  ASSERT_EQ(::mkfifo((folder + "Anna/" + DetailFileName(record.Started)).c_str(), 0666), 0);
  const TStoreResult result = StoreSearchTest(folder, "Anna", sheet, record);
  ASSERT_TRUE(result.Stored) << result.Message;
  EXPECT_EQ(result.DetailFile.substr(result.DetailFile.size() - 6), "_2.csv");
  EXPECT_TRUE(fs::is_fifo(folder + "Anna.csv"));
  EXPECT_EQ(ReadSearchTests(folder, "Anna").size(), 1u);
  EXPECT_TRUE(fs::exists(folder + "Anna_ausstehend.txt"));
}

}  // namespace
}  // namespace kometora
