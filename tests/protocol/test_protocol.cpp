/*
 * Tests how runs are written to a player's protocol file. They cover the exact CSV line and its
 * fields, safe, length-limited and case-insensitive file names, and creating or appending to the
 * file. Lines are sent to the pending file while the protocol is locked, read-only or replaced by
 * a folder, and merged back on a later write. Further tests cover leftover temporary copies from
 * atomic replacement, writers killed mid-write, and a full disk. Most cases that need locks,
 * another user, concurrency or a small mount run work in forked children; `TTempFolder` gives each
 * test its own folder.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <set>

#include "data_test_util.h"
#include "local_time.h"
#include "small_disk.h"
#include "platform/UFileUtil.h"
#include "protocol/UHistory.h"
#include "base/UIniFile.h"
#include "protocol/UProtocol.h"
#include "base/UTextEncoding.h"
#include "players/UUserManager.h"

namespace kometora {
namespace {

namespace fs = std::filesystem;
using test::LocalTime;
using test::ReadFile;
using test::TTempFolder;
using test::WriteFile;

// The three bytes a newly created protocol starts with; the Python check reads them away with the
// utf-8-sig encoding.
const std::string Bom = "\xEF\xBB\xBF";
// The header row ends in CRLF like every data line, so expected file contents are built as Bom +
// Header + lines.
const std::string Header = std::string(ProtocolHeader) + "\r\n";

// Sets every field explicitly, so the line in TheExampleRunByteForByte is fully fixed; `LocalTime`
// builds the start from local date and time, giving "14.03.2025" and "09:05:07".
TProtocolEntry ExampleRun() {
  TProtocolEntry entry;
  entry.Player = "Anna";
  entry.Started = LocalTime(2025, 3, 14, 9, 5, 7);
  entry.Reverse = false;
  entry.Minutes = 10;
  entry.PlayedSec = 600;
  entry.Completed = true;
  entry.Figures.Score = 1234;
  entry.Figures.Exploded = 3;
  entry.Figures.Pills = 5;
  entry.Figures.Passed = 210;
  entry.Figures.AstHit = 4;
  entry.Figures.EnemiesHit = 2;
  entry.Wide = true;
  entry.Figures.Crystals = 1;
  entry.Figures.WeaponUsed = 1;
  entry.Figures.Blasted = 6;
  entry.Tempo = 100;
  entry.Drift = 2;
  entry.Diagonal = true;
  entry.Stereo = false;
  entry.Figures.Hunters = 2;
  entry.Figures.Shots = 7;
  entry.Figures.ShotHits = 1;
  entry.Figures.SkippedSec = 0;
  return entry;
}

// Lines that differ only in score are told apart, so tests can check their order after appends and
// merges.
TProtocolEntry RunWithScore(std::int32_t AScore) {
  TProtocolEntry entry = ExampleRun();
  entry.Figures.Score = AScore;
  return entry;
}

// Returns the 1-based ANumber-th field of a protocol line. Example: ANumber 5 skips four
// semicolons and stops at the next one, giving "10:00" for the example run. The last field ends at
// "\r" instead, hence `find_first_of(";\r")`.
std::string Field(const std::string& ALine, int ANumber) {
  std::size_t start = 0;
  for (int i = 1; i < ANumber; ++i) start = ALine.find(';', start) + 1;
  return ALine.substr(start, ALine.find_first_of(";\r", start) - start);
}

// Field order checked here: date, time, side, minutes, played as m:ss and in seconds, outcome, the
// figures, and yes/no words for the flags. Tempo gets " %", and Drift 2 is written "normal".
TEST(ProtocolLineTest, TheExampleRunByteForByte) {
  EXPECT_EQ(ProtocolLine(ExampleRun()),
            "14.03.2025;09:05:07;Neglect links;10;10:00;600;vollständig;1234;3;5;210;4;2;"
            "ja;1;1;6;100 %;normal;ja;nein;2;7;1;0\r\n");
}

// Each case changes one member of the example run and checks only the field it lands in. For
// example, PlayedSec -4 shows as "0:00" in field 5 but stays "-4" in field 6, and 3600 seconds
// shows as "60:00", not in hours.
TEST(ProtocolLineTest, FieldsOfOtherRuns) {
  struct TCase {
    void (*Change)(TProtocolEntry&);
    int Number;
    const char* Text;
  };
  const TCase cases[] = {
      {[](TProtocolEntry& e) { e.PlayedSec = 125; }, 5, "2:05"},
      {[](TProtocolEntry& e) { e.PlayedSec = 125; }, 6, "125"},
      {[](TProtocolEntry& e) { e.PlayedSec = 3600; }, 5, "60:00"},
      {[](TProtocolEntry& e) { e.PlayedSec = -4; }, 5, "0:00"},
      {[](TProtocolEntry& e) { e.PlayedSec = -4; }, 6, "-4"},
      {[](TProtocolEntry& e) { e.Completed = false; }, 7, "abgebrochen"},
      {[](TProtocolEntry& e) { e.Reverse = true; }, 3, "Neglect rechts"},
      {[](TProtocolEntry& e) { e.Wide = false; }, 14, "nein"},
      {[](TProtocolEntry& e) { e.Figures.Score = -12; }, 8, "-12"},
      {[](TProtocolEntry& e) { e.Tempo = 85; }, 18, "85 %"},
      {[](TProtocolEntry& e) { e.Drift = 0; }, 19, "gar nicht"},
      {[](TProtocolEntry& e) { e.Drift = 7; }, 19, "normal"},
      {[](TProtocolEntry& e) { e.Stereo = true; }, 21, "ja"},
      {[](TProtocolEntry& e) { e.Figures.SkippedSec = 42; }, 25, "42"},
      {[](TProtocolEntry& e) { e.Started = LocalTime(2024, 12, 31, 23, 59, 58); }, 1, "31.12.2024"},
      {[](TProtocolEntry& e) { e.Started = LocalTime(2024, 12, 31, 23, 59, 58); }, 2, "23:59:58"},
  };
  // A fresh copy of the example per case, so one change never leaks into the next.
  for (const TCase& c : cases) {
    TProtocolEntry entry = ExampleRun();
    c.Change(entry);
    EXPECT_EQ(Field(ProtocolLine(entry), c.Number), c.Text) << "field " << c.Number;
  }
}

// Each of the nine listed characters becomes "_". A name of only blanks or control characters, or
// an empty one, becomes "Spieler". Other names keep their spaces and their UTF-8 letters.
TEST(ProtocolNamesTest, SafeFileNames) {
  const std::pair<std::string, std::string> cases[] = {
      {"Anna/Bert", "Anna_Bert"}, {"A:B", "A_B"}, {"A?B", "A_B"},
      {"\"*/:<>?\\|", "_________"}, {"   ", "Spieler"}, {" \t\x01 ", "Spieler"},
      {"", "Spieler"}, {" Anna ", " Anna "}, {"Jürgen Ω", "Jürgen Ω"}};
  for (const auto& [name, safe] : cases) EXPECT_EQ(SafeFileName(name), safe) << name;
  // The pending file sits beside the protocol, with "_ausstehend.txt" in place of ".csv".
  EXPECT_EQ(PendingFile("/d/Protokolle/Anna.csv"), "/d/Protokolle/Anna_ausstehend.txt");
}

TEST(ProtocolNamesTest, FilesLieInTheDataFoldersProtocolFolder) {
  TTempFolder folder;
  // The checks below rely on the data folder lying inside the temp folder; if it was decided
  // elsewhere, writes would touch a real data folder, so the test stops.
  const std::string data = GetDataFolder(folder.Path() + "common/", folder.Path());
  ASSERT_EQ(data.rfind(folder.Path(), 0), 0u) << "the data folder was decided elsewhere";
  EXPECT_EQ(ProtocolFolder(), data + "Protokolle/");
  EXPECT_EQ(ProtocolFile("Anna/Bert"), data + "Protokolle/Anna_Bert.csv");
  TProtocolEntry entry = ExampleRun();
  entry.Player = "Anna/Bert";
  // `WriteProtocol` derives the file from the player name, so "Anna/Bert" lands in Anna_Bert.csv
  // inside Protokolle.
  WriteProtocol(entry);
  EXPECT_EQ(ReadFile(ProtocolFile("Anna/Bert")), Bom + Header + ProtocolLine(entry));
  entry.Player = "";
  // An empty player name writes nothing, even though `SafeFileName` would have given "Spieler".
  WriteProtocol(entry);  // no player, no file
  EXPECT_FALSE(fs::exists(data + "Protokolle/Spieler.csv"));
}

// A name whose file name would pass the system's 255 bytes is cut and gets
// a hash of the whole name; names that fit keep their file names.
TEST(ProtocolNamesTest, OverLongNamesGetShortUniqueFilesAndKeepTheirRuns) {
  TTempFolder folder;
  // Same guard as above: stop unless the data folder is inside the temp folder.
  const std::string data = GetDataFolder(folder.Path() + "common/", folder.Path());
  ASSERT_EQ(data.rfind(folder.Path(), 0), 0u) << "the data folder was decided elsewhere";
  const std::string fits(240, 'a');  // with "_ausstehend.txt" exactly 255 bytes
  EXPECT_EQ(ProtocolFile(fits), data + "Protokolle/" + fits + ".csv");
  // The cut after 223 bytes falls inside the first "ü".
  const std::string umlauts = std::string(200, 'x') + std::string(22, 'u') + "üüüüüüüüüüüü";
  // Three names just or far over the limit, one whose cut meets a multibyte letter, and one with a
  // multibyte first letter and characters that must be replaced.
  const std::string names[] = {fits + "b", fits + "c", std::string(300, 'a'), umlauts,
                               "Ä" + std::string(238, 'z') + "/?"};
  std::set<std::string> files;
  for (const std::string& name : names) {
    const std::string file = ProtocolFile(name);
    const std::string base = file.substr(file.find_last_of('/') + 1);
    // The base name minus ".csv" plus "_ausstehend.txt" is the pending file's name, and that too
    // must fit in 255 bytes.
    EXPECT_LE(base.size() - 4 + std::string("_ausstehend.txt").size(), 255u) << name;
    // The cut must not leave half of a multibyte letter at the end of the file name.
    EXPECT_TRUE(IsValidUtf8(base)) << base;
    files.insert(file);
    TProtocolEntry entry = ExampleRun();
    entry.Player = name;
    ASSERT_TRUE(WriteProtocol(entry)) << name;
    EXPECT_EQ(ReadFile(file), Bom + Header + ProtocolLine(entry)) << name;
    // With a folder in the protocol's place the run waits in the pending file.
    fs::rename(file, file + ".alt");
    // A folder at the protocol path keeps the second write out of it, so that run must land in the
    // pending file of the same shortened name.
    fs::create_directory(file);
    entry.Figures.Score += 1;
    ASSERT_TRUE(WriteProtocol(entry)) << name;
    EXPECT_EQ(ReadFile(PendingFile(file)), ProtocolLine(entry)) << name;
    fs::remove(file);
    fs::rename(file + ".alt", file);
    // Two runs means `ReadRuns` maps the long name to the same shortened protocol and pending
    // files the writer used.
    EXPECT_EQ(ReadRuns(name).size(), 2u) << name;
  }
  // Five distinct paths: the hash of the whole name keeps names apart that share their first
  // bytes.
  EXPECT_EQ(files.size(), std::size(names)) << "each name keeps a file of its own";
}

// Names that differ only in letter case are one player, with one protocol:
// an existing file in other case is used, a new file takes the name given.
TEST(ProtocolNamesTest, OnePlayerInAnyLetterCaseHasOneProtocol) {
  TTempFolder folder;
  const std::string data = GetDataFolder(folder.Path() + "common/", folder.Path());
  ASSERT_EQ(data.rfind(folder.Path(), 0), 0u) << "the data folder was decided elsewhere";
  const std::string protocols = data + "Protokolle/";
  // With no file yet, the name is used as given, upper case included.
  EXPECT_EQ(ProtocolFile("ANNA"), protocols + "ANNA.csv");
  TProtocolEntry entry = ExampleRun();
  // Four writes: "anna" joins ANNA.csv, and "JÜRGEN" joins Jürgen.csv, so case is matched beyond
  // ASCII too.
  for (const char* name : {"ANNA", "anna", "Jürgen", "JÜRGEN"}) {
    entry.Player = name;
    entry.Figures.Score += 1;
    ASSERT_TRUE(WriteProtocol(entry)) << name;
  }
  EXPECT_EQ(ProtocolFile("Anna"), protocols + "ANNA.csv");
  EXPECT_EQ(ProtocolFile("jürgen"), protocols + "Jürgen.csv");
  EXPECT_EQ(ReadRuns("Anna").size(), 2u);
  EXPECT_EQ(ReadRuns("JÜRGEN").size(), 2u);
  // Only ANNA.csv and Jürgen.csv exist; no second file was made for either player.
  EXPECT_EQ(std::distance(fs::directory_iterator(protocols), {}), 2);
  // A path spelt before the file was there (as by another PC at the same
  // moment) is spelt again under the lock.
  ASSERT_TRUE(WriteProtocolFile(entry, protocols + "jÜrgen.csv"));
  EXPECT_EQ(ReadRuns("Jürgen").size(), 3u);
  EXPECT_EQ(std::distance(fs::directory_iterator(protocols), {}), 2);
  // Runs waiting in a pending file of other case are found as well.
  WriteFile(protocols + "BERT_ausstehend.txt", ProtocolLine(ExampleRun()));
  EXPECT_EQ(PendingFile(ProtocolFile("Bert")), protocols + "BERT_ausstehend.txt");
  EXPECT_EQ(ReadRuns("bert").size(), 1u);
  // Long names too: their hash is of the name without case.
  const std::string longName(260, 'c');
  entry.Player = longName;
  ASSERT_TRUE(WriteProtocol(entry));
  std::string upper = longName;
  for (char& c : upper) c = 'C';
  // All 'c' and all 'C' must give the same shortened file, so the hash ignores case as the short
  // names do.
  EXPECT_EQ(ProtocolFile(upper), ProtocolFile(longName));
}

// Each test gets a fresh temp folder; Protokolle is not made beforehand, so the first write must
// create it.
class ProtocolTest : public ::testing::Test {
 protected:
  TTempFolder FFolder;
  std::string FFile = FFolder.Path() + "Protokolle/Anna.csv";
  std::string FPending = FFolder.Path() + "Protokolle/Anna_ausstehend.txt";

  // The write's result is ignored; tests judge by the file contents instead.
  void Write(std::int32_t AScore) { WriteProtocolFile(RunWithScore(AScore), FFile); }
  static std::string Line(std::int32_t AScore) { return ProtocolLine(RunWithScore(AScore)); }
  // Lets a child running as "nobody" into the folder.
  void OpenFolderToAll() {
    ::chmod(FFolder.Path().c_str(), 0755);
    // Folder 0777 lets the child running as "nobody" create the pending file and temporary copies
    // there.
    fs::create_directories(FFolder.Path() + "Protokolle");
    ::chmod((FFolder.Path() + "Protokolle").c_str(), 0777);
  }
};

// The first write creates Protokolle and the file with mark, header and line; a second write
// appends only its line.
TEST_F(ProtocolTest, TheFirstRunCreatesFolderMarkHeaderAndLine) {
  Write(1);
  EXPECT_EQ(ReadFile(FFile), Bom + Header + Line(1));
  Write(2);
  EXPECT_EQ(ReadFile(FFile), Bom + Header + Line(1) + Line(2));
  EXPECT_FALSE(fs::exists(FPending));
}

// A file the user made keeps its own first line. A missing final line end is added before the new
// line, so "alt" stays on a line of its own.
TEST_F(ProtocolTest, AnExistingFileIsAppendedToUnchanged) {
  fs::create_directories(FFolder.Path() + "Protokolle");
  WriteFile(FFile, "eigene Kopfzeile\r\nalt");
  Write(1);
  EXPECT_EQ(ReadFile(FFile), "eigene Kopfzeile\r\nalt\r\n" + Line(1));
  // An empty file is treated like a new one and gets mark and header.
  WriteFile(FFile, "");  // an empty file has no first line to keep
  Write(2);
  EXPECT_EQ(ReadFile(FFile), Bom + Header + Line(2));
}

// The lock file a spreadsheet program leaves beside an open file. While it exists, runs 2 and 3 go
// to the pending file; once it is gone, run 4 first merges them in order, then deletes the pending
// file.
TEST_F(ProtocolTest, WhileLibreOfficeHasTheFileOpenLinesWaitInThePendingFile) {
  Write(1);
  const std::string lockFile = FFolder.Path() + "Protokolle/.~lock.Anna.csv#";
  WriteFile(lockFile, "1,user,host,date;");
  Write(2);
  Write(3);
  EXPECT_EQ(ReadFile(FFile), Bom + Header + Line(1));
  EXPECT_EQ(ReadFile(FPending), Line(2) + Line(3));
  fs::remove(lockFile);
  Write(4);
  EXPECT_EQ(ReadFile(FFile), Bom + Header + Line(1) + Line(2) + Line(3) + Line(4));
  EXPECT_FALSE(fs::exists(FPending));
}

// The lock alone, with no protocol yet, diverts the run; no protocol with just mark and header is
// left behind.
TEST_F(ProtocolTest, AFirstRunWhileLockedLeavesNoEmptyProtocolFile) {
  fs::create_directories(FFolder.Path() + "Protokolle");
  WriteFile(FFolder.Path() + "Protokolle/.~lock.Anna.csv#", "");
  Write(1);
  EXPECT_FALSE(fs::exists(FFile));
  EXPECT_EQ(ReadFile(FPending), Line(1));
}

// Another program's lock, flock() or POSIX record lock, held by a child.
TEST_F(ProtocolTest, WhileAnotherProcessLocksTheFileLinesWaitInThePendingFile) {
  // Runs once with an exclusive `flock` and once with a POSIX write lock. The zeroed range (start
  // 0, length 0) covers the whole file.
  for (const bool recordLock : {false, true}) {
    Write(1);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // The holder is a separate process: a record lock held by this process would not block its own
    // `fcntl` calls.
    const pid_t holder = ::fork();
    if (holder == 0) {
      const int fd = ::open(FFile.c_str(), O_RDWR);
      struct flock range {};
      range.l_type = F_WRLCK;
      const bool locked = recordLock ? ::fcntl(fd, F_SETLK, &range) == 0 : ::flock(fd, LOCK_EX) == 0;
      if (::write(ready[1], locked ? "y" : "n", 1) != 1) ::_exit(1);
      ::pause();
      ::_exit(0);
    }
    char answer = 'n';
    // Waits on the pipe until the holder reports its lock is held, so Write(2) cannot run before
    // the lock exists.
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');
    Write(2);
    EXPECT_EQ(ReadFile(FPending), Line(2)) << (recordLock ? "record lock" : "flock");
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // Killing the holder frees its lock; the next write merges run 2 and appends run 3.
    Write(3);
    EXPECT_EQ(ReadFile(FFile), Bom + Header + Line(1) + Line(2) + Line(3));
    EXPECT_FALSE(fs::exists(FPending));
    // Removed so the next loop pass starts again with a new file and header.
    fs::remove(FFile);
  }
}

TEST_F(ProtocolTest, AReadOnlyProtocolFileSendsLinesToThePendingFile) {
  // Mode 0444 is ignored for root, so the writes that must be refused run as an ordinary user.
  OpenFolderToAll();
  Write(1);
  ::chmod(FFile.c_str(), 0444);
  EXPECT_TRUE(test::AsOrdinaryUser([&] {
    Write(2);
    Write(3);
    return true;
  }));
  // The read-only protocol is untouched, and both runs wait in the pending file in order.
  EXPECT_EQ(ReadFile(FFile), Bom + Header + Line(1));
  EXPECT_EQ(ReadFile(FPending), Line(2) + Line(3));
  ::chmod(FFile.c_str(), 0666);
  // Write access is back, so the waiting lines are merged ahead of run 4 and the pending file
  // goes.
  Write(4);
  EXPECT_EQ(ReadFile(FFile), Bom + Header + Line(1) + Line(2) + Line(3) + Line(4));
  EXPECT_FALSE(fs::exists(FPending));
}

// The pending file can be neither deleted nor emptied after its lines went
// into the protocol: they must not go in a second time.
TEST_F(ProtocolTest, APendingFileThatCannotBeRemovedIsNotMergedTwice) {
  // Pending file 0444 in a folder 0555 can neither be deleted nor emptied. After run 4 merges runs
  // 2 and 3, run 5 must not merge them again; the expected file has each line once.
  OpenFolderToAll();
  Write(1);
  ::chmod(FFile.c_str(), 0666);
  WriteFile(FPending, Line(2) + Line(3));
  ::chmod(FPending.c_str(), 0444);
  ::chmod((FFolder.Path() + "Protokolle").c_str(), 0555);
  EXPECT_TRUE(test::AsOrdinaryUser([&] {
    Write(4);
    Write(5);
    return true;
  }));
  ::chmod((FFolder.Path() + "Protokolle").c_str(), 0755);
  EXPECT_EQ(ReadFile(FFile), Bom + Header + Line(1) + Line(2) + Line(3) + Line(4) + Line(5));
}

// A pending file that cannot be read for now keeps its lines for later;
// the new run goes into the protocol meanwhile.
TEST_F(ProtocolTest, AnUnreadablePendingFileIsKeptUntilItCanBeRead) {
  // Mode 0200 lets the ordinary user write the pending file but not read it. Run 3 then goes
  // straight into the protocol and the waiting line is left alone.
  OpenFolderToAll();
  Write(1);
  ::chmod(FFile.c_str(), 0666);
  WriteFile(FPending, Line(2));
  ::chmod(FPending.c_str(), 0200);
  EXPECT_TRUE(test::AsOrdinaryUser([&] {
    Write(3);
    return true;
  }));
  EXPECT_EQ(ReadFile(FPending), Line(2));
  ::chmod(FPending.c_str(), 0600);
  Write(4);
  // Run 2 follows run 3 here: merged lines keep the order they are merged in, not the order they
  // were played.
  EXPECT_EQ(ReadFile(FFile), Bom + Header + Line(1) + Line(3) + Line(2) + Line(4));
  EXPECT_FALSE(fs::exists(FPending));
}

// Neither file can be written: the writer says so, and leaves nothing.
TEST_F(ProtocolTest, AReadOnlyFolderStoresNothingAndSaysSo) {
  // Folder 0555: neither the protocol nor the pending file nor a temporary copy can be created, so
  // the writer must return false.
  OpenFolderToAll();
  ::chmod((FFolder.Path() + "Protokolle").c_str(), 0555);
  EXPECT_TRUE(test::AsOrdinaryUser([&] {
    return !WriteProtocolFile(RunWithScore(1), FFile);
  }));
  ::chmod((FFolder.Path() + "Protokolle").c_str(), 0755);
  // No file and no temporary copy is left after the refused write.
  EXPECT_TRUE(fs::is_empty(FFolder.Path() + "Protokolle"));
  Write(2);
  EXPECT_EQ(ReadFile(FFile), Bom + Header + Line(2));
}

// The pending line lacks its final CRLF, as after a write cut short. The merge adds one, so run 3
// starts on its own line.
TEST_F(ProtocolTest, APendingFileWithACutOffLastLineKeepsLinesApart) {
  Write(1);
  const std::string cut = Line(2).substr(0, Line(2).size() - 2);
  WriteFile(FPending, cut);
  Write(3);
  EXPECT_EQ(ReadFile(FFile), Bom + Header + Line(1) + cut + "\r\n" + Line(3));
}

// Two copies of the program appending at once; the result is read back by
// Python's csv module as a spreadsheet program would.
TEST_F(ProtocolTest, TwoProcessesAppendingAtOnceLoseAndTearNoLine) {
  // 500 runs per process; scores are p*1000 + i, so a score tells which process wrote it and in
  // which order.
  constexpr int Runs = 500;
  pid_t children[2];
  for (int p = 0; p < 2; ++p) {
    children[p] = ::fork();
    if (children[p] == 0) {
      // Forked children share no memory with each other, so any loss or torn line could only come
      // from the file writes.
      for (int i = 0; i < Runs; ++i) WriteProtocolFile(RunWithScore(p * 1000 + i), FFile);
      ::_exit(0);
    }
  }
  for (const pid_t child : children) ::waitpid(child, nullptr, 0);
  // No lock was ever seen here, so no line may have gone to the pending file.
  EXPECT_FALSE(fs::exists(FPending));
  // Checks the header names, 1 + 2*500 rows of 25 fields each, and each process's scores in their
  // own order. Integer division by 1000 splits the two processes: 0..499 and 1000..1499.
  const std::string script = R"(
import csv, sys
with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:
    rows = list(csv.reader(f, delimiter=';'))
assert rows[0][19] == 'Schräge Asteroiden' and rows[0][22] == 'Ufo-Schüsse', rows[0]
assert len(rows) == 1 + 2 * int(sys.argv[2]), len(rows)
assert all(len(r) == 25 for r in rows), [r for r in rows if len(r) != 25][:2]
assert all(r[6] == 'vollständig' for r in rows[1:])
scores = [int(r[7]) for r in rows[1:]]
for p in (0, 1):
    mine = [s for s in scores if s // 1000 == p]
    assert mine == [p * 1000 + i for i in range(int(sys.argv[2]))], mine[:5]
)";
  std::string output;
  // The script's exit code is 0 only if every assert held; its output with the failing values is
  // shown otherwise.
  EXPECT_EQ(test::RunPython(script, FFile + " " + std::to_string(Runs), output), 0) << output;
}

// ---- temporary copies ------------------------------------------------------

std::string HostName() {
  // Zeroed, and one byte short is passed to `gethostname`, so the name stays NUL-terminated even
  // if it is cut.
  char name[256] = {};
  ::gethostname(name, sizeof name - 1);
  return name;
}

// Lists hidden entries too, sorted so they can be compared with a sorted expectation.
std::vector<std::string> Names(const std::string& AFolder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(AFolder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Copies of processes of this machine that no longer run are removed at the
// next replacement in the folder, also those named by older versions; a live
// process's copy and another machine's copy stay.
TEST(TempFileTest, CopiesOfEndedProcessesGoAtTheNextReplacement) {
  TTempFolder folder;
  // The child exits at once and is reaped, so its pid names a process of this machine that no
  // longer runs.
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ::waitpid(ended, nullptr, 0);
  const std::string gone = std::to_string(ended), alive = std::to_string(::getpid());
  const std::string parent = std::to_string(::getppid());  // another live process
  // Copies of the ended pid on this host, one in each naming pattern, which the replacement must
  // delete.
  const std::string stale[] = {".kometora-tmp-" + gone + "-0@" + HostName(),
                               ".users.ini.tmp" + gone + "-3"};
  // Must stay: copies of this process and of its parent, another host's copy, a name without
  // "-n@host", and the real files.
  std::vector<std::string> kept = {".kometora-tmp-" + alive + "-7@" + HostName(),
                                   ".kometora-tmp-" + parent + "-2@" + HostName(),
                                   ".kometora-tmp-" + gone + "-0@anderer-rechner",
                                   ".kometora-tmp-" + gone, "Anna.csv", "users.ini"};
  for (const std::string& name : stale) WriteFile(folder.Path() + name, "Kopie");
  for (const std::string& name : kept) WriteFile(folder.Path() + name, "Kopie");
  // Replacing users.ini is what triggers the sweep of stale copies in its folder.
  ASSERT_TRUE(ReplaceFileAtomically(folder.Path() + "users.ini", "[Anna]\n"));
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(Names(folder.Path()), kept);
  EXPECT_EQ(ReadFile(folder.Path() + "users.ini"), "[Anna]\n");
}

// Writes of the player file and of the pending file killed at random moments
// leave no copy once the next write has run. KOMETORA_KILLS sets how many.
TEST(TempFileTest, KilledWritesLeaveNoCopies) {
  // Unset means 30 kills; a value that is not a number gives `atoi` 0, and no kills.
  const char* setting = std::getenv("KOMETORA_KILLS");
  const int kills = setting != nullptr ? std::atoi(setting) : 30;
  TTempFolder folder;
  const std::string protocols = folder.Path() + "Protokolle/";
  fs::create_directories(protocols);
  // With the lock present, every protocol write goes to the pending file, which is therefore
  // replaced again and again.
  WriteFile(protocols + ".~lock.Anna.csv#", "");  // every run goes to the pending file
  // Fixed seed, so the kill moments are the same on every run.
  std::mt19937 random(20250314);
  for (int i = 0; i < kills; ++i) {
    const pid_t writer = ::fork();
    // The child writes forever and only ends by SIGKILL, between 0.5 and 15 ms after it starts.
    if (writer == 0) {
      TIniFile ini(folder.Path() + "users.ini");
      for (int n = 0;; ++n) {
        ini.WriteString("Anna", "Spiele", std::to_string(n));
        WriteProtocolFile(RunWithScore(n), protocols + "Anna.csv");
      }
    }
    ::usleep(std::uniform_int_distribution<useconds_t>(500, 15000)(random));
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
  }
  // One write of each kind after the kills must sweep away every copy the killed writers left.
  TIniFile(folder.Path() + "users.ini").WriteString("Anna", "Spiele", "0");
  ASSERT_TRUE(WriteProtocolFile(RunWithScore(1), protocols + "Anna.csv"));
  // No temporary copies remain, and Anna.csv never appears because the lock diverted every run.
  EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"Protokolle", "users.ini"}));
  EXPECT_EQ(Names(protocols), (std::vector<std::string>{".~lock.Anna.csv#", "Anna_ausstehend.txt"}));
}

// A disk that is full part-way through an append.
int FullDiskScenario(const std::string& AMount) {
  // The file lives on the small disk mounted at AMount.
  const std::string file = AMount + "/Protokolle/Anna.csv";
  fs::create_directories(AMount + "/Protokolle");
  // The old content ends 20 bytes before a page, so the append runs out
  // of space after its first bytes.
  std::string old = std::string(4096 - 22, 'x') + "\r\n";
  WriteFile(file, old);
  test::FillDisk(AMount + "/filler");
  const bool stored = WriteProtocolFile(RunWithScore(1), file);
  // Code 1: the protocol must be exactly as before, with no partial line.
  if (ReadFile(file) != old) return std::cerr << "protocol changed on a full disk\n", 1;
  const std::string pending = AMount + "/Protokolle/Anna_ausstehend.txt";
  const std::string kept = fs::exists(pending) ? ReadFile(pending) : "";
  // Code 2: if anything went to the pending file, it must be exactly the one run.
  if (!kept.empty() && kept != ProtocolLine(RunWithScore(1))) return std::cerr << "pending: " << kept, 2;
  // Code 6: the return value must match where the run went. True means it is in the pending file;
  // false means it was stored nowhere.
  if (stored == kept.empty()) return std::cerr << "reported stored: " << stored << "\n", 6;
  // Code 7: a player with no protocol yet cannot be stored either, and must be reported as not
  // stored.
  if (WriteProtocolFile(RunWithScore(1), AMount + "/Protokolle/Bert.csv"))
    return std::cerr << "a new player's run reported stored on a full disk\n", 7;
  // Code 3: Protokolle holds only Anna.csv, plus the pending file if one was kept; no partial file
  // or copy is left.
  if (std::distance(fs::directory_iterator(AMount + "/Protokolle"), {}) != (kept.empty() ? 1 : 2))
    return std::cerr << "a file was left\n", 3;
  fs::remove(AMount + "/filler");
  // With space back, the kept pending line is merged before run 2 (code 4), and the pending file
  // must then be gone (code 5).
  WriteProtocolFile(RunWithScore(2), file);
  if (ReadFile(file) != old + kept + ProtocolLine(RunWithScore(2)))
    return std::cerr << "not appended after space came back\n", 4;
  return fs::exists(pending) ? 5 : 0;
}

TEST_F(ProtocolTest, AFullDiskLeavesTheProtocolAsItWas) {
  // Mounting needs root. Without a private mount namespace `RunOnSmallDisk` returns `NoSmallDisk`,
  // and the test is skipped, not failed.
  if (!test::IsRoot()) GTEST_SKIP() << "mounting a small tmpfs needs root";
  const std::string mount = FFolder.Path() + "disk";
  fs::create_directories(mount);
  const int result = test::RunOnSmallDisk(mount, [&] { return FullDiskScenario(mount); });
  if (result == test::NoSmallDisk) GTEST_SKIP() << "no private mount namespace here (unshare -m refused)";
  EXPECT_EQ(result, 0) << "see the reason printed above";
}

}  // namespace
}  // namespace kometora
