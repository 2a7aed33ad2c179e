// The account's queue: runs and search tests kept on this PC while the data
// folder cannot be reached, moved into it later in order, never lost or
// stored twice, also after a crash between storing and taking off the queue.
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "searchtest/USearchMeasures.h"
#include "platform/UFileUtil.h"
#include "protocol/UHistory.h"
#include "records/UAnswerWithin.h"
#include "recordqueue/UQueueMove.h"
#include "records/URecordQueue.h"
#include "temp_folder.h"

namespace kometora {
namespace {

namespace fs = std::filesystem;

TProtocolEntry ARun(const std::string& APlayer, int AScore) {
  TProtocolEntry entry;
  entry.Player = APlayer;
  entry.Started = std::chrono::system_clock::from_time_t(1765963805 + AScore);
  entry.Minutes = 10;
  entry.PlayedSec = 600;
  entry.Completed = true;
  entry.Figures.Score = AScore;
  return entry;
}

class RecordQueue : public ::testing::Test {
 protected:
  void SetUp() override {
    FSheet = MakeSheet(FRecord.Code.Seed, FRecord.Code.Version).value();
    FRecord.Started = std::chrono::system_clock::from_time_t(1765963805);
    const TSymbol& target = *std::find_if(FSheet.Symbols.begin(), FSheet.Symbols.end(), IsTarget);
    FRecord.Clicks.push_back(ClassifyClick(FSheet, FRecord.Clicks, 700, target.X, target.Y));
    FRecord.TotalMs = 5000;
  }
  void ShareComesBack() { fs::create_directories(test::U8Path(FData)); }
  // The scores of the player's runs in the protocol, in file order.
  std::vector<int> Scores(const std::string& APlayer) const {
    std::vector<int> scores;
    for (const TRunRec& run : ReadRunsFile(ProtocolFile(FData, APlayer)))
      scores.push_back(run.Score);
    return scores;
  }
  TKept Store(const std::string& APlayer, int AScore) {
    return StoreRunThroughQueue(FQueue, FData, ARun(APlayer, AScore));
  }

  test::TTempFolder FRoot;
  std::string FData = FRoot.Path() + "server/Kometora/";  // away until made
  TRecordQueue FQueue{FRoot.Path() + "local/Warteschlange/"};
  TSheet FSheet;
  TSearchRecord FRecord{TTestKind::tkScreen, {CurrentLayoutVersion, 77}, {}, {}, {}};
};

TEST_F(RecordQueue, EntriesReadBackInTheOrderKeptAndACutOffOneIsSkipped) {
  ASSERT_FALSE(FQueue.Keep(TQueuedKind::qkRun, "/d/", "Anna", "eins\r\n").empty());
  ASSERT_FALSE(FQueue.Keep(TQueuedKind::qkSearchTest, "//pc/d/", "Jörg; B", "zwei\r\n").empty());
  ASSERT_FALSE(FQueue.Keep(TQueuedKind::qkRun, "/d/", "Anna", "drei\r\n").empty());
  test::WriteFile(FQueue.Folder() + "00000004.txt", "Kometora-Warteschlange;1\r\nArt=Lauf\r\n");
  EXPECT_EQ(test::ReadFile(FQueue.Folder() + "00000002.txt"),
            "Kometora-Warteschlange;1\r\nArt=Suchtest\r\nZiel=//pc/d/\r\nSpieler=Jörg; B\r\nVersucht=nein\r\n"
            "\r\nzwei\r\n");
  const std::vector<TQueued> entries = FQueue.Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].Record, "eins\r\n");
  EXPECT_EQ(entries[1].Kind, TQueuedKind::qkSearchTest);
  EXPECT_EQ(entries[1].Player, "Jörg; B");
  EXPECT_EQ(entries[1].Target, "//pc/d/");
  EXPECT_EQ(entries[2].Record, "drei\r\n");
  EXPECT_FALSE(entries[2].Tried);
  ASSERT_TRUE(FQueue.MarkTried(entries[2]));
  EXPECT_TRUE(FQueue.Entries()[2].Tried);
  EXPECT_TRUE(FQueue.Keep(TQueuedKind::qkRun, "/d/", "Zwei\nZeilen", "x\r\n").empty());
}

// The share away: the runs wait on this PC; back again, the next store
// moves them first, in the order played, and nothing is left or doubled.
TEST_F(RecordQueue, RunsKeptWhileTheFolderIsAwayMoveInOrderAtTheNextStore) {
  EXPECT_EQ(Store("Anna", 1), TKept::kpQueued);
  EXPECT_EQ(Store("anna", 2), TKept::kpQueued);
  EXPECT_EQ(Store("Bert", 3), TKept::kpQueued);
  EXPECT_EQ(FQueue.Entries().size(), 3u);
  EXPECT_FALSE(fs::exists(test::U8Path(FData)));  // the folder itself is never made
  ShareComesBack();
  EXPECT_EQ(Store("ANNA", 4), TKept::kpStored);
  EXPECT_EQ(Scores("Anna"), (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(Scores("Bert"), (std::vector<int>{3}));
  EXPECT_TRUE(FQueue.Entries().empty());
  EXPECT_TRUE(MoveQueued(FQueue, FData));  // at the next start: nothing to do
  EXPECT_EQ(Scores("Anna"), (std::vector<int>{1, 2, 4}));
  // A run meant for another data folder never lands in this one.
  EXPECT_EQ(StoreRunThroughQueue(FQueue, FRoot.Path() + "alt/", ARun("Anna", 5)), TKept::kpQueued);
  EXPECT_TRUE(MoveQueued(FQueue, FData));
  EXPECT_EQ(Scores("Anna"), (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(FQueue.Entries().size(), 1u);
}

// A crash after the line reached the protocol but before the entry left the
// queue: the move begun is known, and the line is not stored again. One
// that crashed before reaching the protocol is stored once.
TEST_F(RecordQueue, AMoveBegunBeforeACrashStoresEachRunOnce) {
  ShareComesBack();
  ASSERT_FALSE(FQueue.Keep(TQueuedKind::qkRun, FData, "Anna", ProtocolLine(ARun("Anna", 1))).empty());
  ASSERT_FALSE(FQueue.Keep(TQueuedKind::qkRun, FData, "Anna", ProtocolLine(ARun("Anna", 2))).empty());
  for (const TQueued& entry : FQueue.Entries()) ASSERT_TRUE(FQueue.MarkTried(entry));
  ASSERT_TRUE(WriteProtocolFile(ARun("Anna", 1), ProtocolFile(FData, "Anna")));
  EXPECT_TRUE(MoveQueued(FQueue, FData));
  EXPECT_EQ(Scores("Anna"), (std::vector<int>{1, 2}));
  // The same for a search test whose detail file is there already.
  ASSERT_TRUE(StoreSearchTest(FData + "Suchtests/", "Anna", FSheet, FRecord).Stored);
  ASSERT_FALSE(FQueue.Keep(TQueuedKind::qkSearchTest, FData, "Anna", DetailText(FSheet, FRecord)).empty());
  ASSERT_TRUE(FQueue.MarkTried(FQueue.Entries()[0]));
  EXPECT_TRUE(MoveQueued(FQueue, FData));
  EXPECT_EQ(ReadSearchTests(FData + "Suchtests/", "Anna").size(), 1u);
}

// The data folder there but refusing a player's protocol (a folder in its
// place and in its pending file's): the run is no queue's matter, it is
// reported as on a single PC, and the queue keeps only what waits for a
// folder that is away, in order, without holding up the other players.
TEST_F(RecordQueue, ARunTheFolderRefusesIsReportedAndOnlyTheAwayOnesWait) {
  EXPECT_EQ(Store("Bert", 1), TKept::kpQueued);
  EXPECT_EQ(Store("Anna", 2), TKept::kpQueued);
  ShareComesBack();
  fs::create_directories(test::U8Path(FData + "Protokolle/Bert.csv"));
  fs::create_directories(test::U8Path(FData + "Protokolle/Bert_ausstehend.txt"));
  EXPECT_EQ(Store("Bert", 3), TKept::kpLost);
  EXPECT_EQ(Scores("Anna"), (std::vector<int>{2}));
  const std::vector<TQueued> left = FQueue.Entries();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].Record, ProtocolLine(ARun("Bert", 1)));
  EXPECT_TRUE(left[0].Tried);
}

// A search test is kept like a run; the window learns where it is, and
// the test reaches the data folder with its detail file later.
TEST_F(RecordQueue, ASearchTestKeptWhileTheFolderIsAwayMovesLater) {
  const TStoreResult kept = StoreTestThroughQueue(FQueue, FData + "Suchtests/", "Anna", FSheet, FRecord,
                                                   ComputeMeasures(FSheet, FRecord));
  EXPECT_FALSE(kept.Stored);
  EXPECT_EQ(kept.Message,
            "Der Datenordner ist gerade nicht erreichbar. Der Suchtest ist auf diesem PC "
            "aufbewahrt und wird übertragen, sobald er wieder erreichbar ist.");
  ShareComesBack();
  const TStoreResult stored = StoreTestThroughQueue(FQueue, FData + "Suchtests/", "anna", FSheet, FRecord,
                                                   ComputeMeasures(FSheet, FRecord));
  EXPECT_TRUE(stored.Stored);
  // The same file however the system spells it back (Windows keeps "anna").
  EXPECT_TRUE(fs::equivalent(test::U8Path(stored.DetailFile),
                             test::U8Path(FData + "Suchtests/Anna/" +
                                          DetailFileName(FRecord.Started).substr(0, 19) +
                                          "_2.csv")));
  const std::vector<TSummaryRow> rows = ReadSearchTests(FData + "Suchtests/", "Anna");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(ReadDetailFile(FData + "Suchtests/Anna/" + rows[0].DetailName)->Record.Clicks,
            FRecord.Clicks);
  EXPECT_TRUE(FQueue.Entries().empty());
}

// A question the data folder does not answer leaves the window after the
// wait, and its late answer goes nowhere.
TEST(AnswerWithin, AWorkThatDoesNotAnswerInTimeGivesNothing) {
  auto release = std::make_shared<std::promise<void>>();
  std::shared_future<void> released = release->get_future().share();
  EXPECT_EQ(AnswerWithin<int>(50, [released] {
              released.wait();
              return 1;
            }),
            std::nullopt);
  release->set_value();
  EXPECT_EQ(AnswerWithin<int>(60000, [] { return 2; }), 2);
  EXPECT_EQ(AnswerWithin<int>(60000, []() -> int { throw 3; }), std::nullopt);
  test::TTempFolder folder;
  EXPECT_TRUE(DataFolderReachable(folder.Path()));
  EXPECT_FALSE(DataFolderReachable(folder.Path() + "weg/"));
}

}  // namespace
}  // namespace kometora
