// Player names as protocol file names under both systems' rules, and the
// protocol written through this system's real file system for the names and
// the odd files that Windows treats differently. Built for Linux and for
// Windows (run under Wine).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/UFileNames.h"
#include "protocol/UProtocol.h"
#include "base/UTextEncoding.h"
#include "players/UUserManager.h"
#include "held_file.h"
#include "temp_folder.h"

namespace kometora {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TTempFolder;
using test::U8Path;
using test::WriteFile;

const std::string Bom = "\xEF\xBB\xBF";
const std::string Header = std::string(ProtocolHeader) + "\r\n";
const std::string WindowsFolder = "C:/ProgramData/Velmora/Kometora/Protokolle/";

TProtocolEntry RunOf(const std::string& APlayer, std::int32_t AScore = 1) {
  TProtocolEntry entry;
  entry.Player = APlayer;
  entry.Started = std::chrono::system_clock::from_time_t(1741939507);
  entry.Minutes = 10;
  entry.PlayedSec = 600;
  entry.Completed = true;
  entry.Figures.Score = AScore;
  return entry;
}

std::string Upper(std::string AText) {
  for (char& c : AText) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return AText;
}

std::size_t Utf16Length(const std::string& AText) {
  return Utf8ToUtf16Le(AText).size() / 2;
}

// Linux keeps every name exactly as it always did.
TEST(FileNameRules, PosixNamesStayAsTheyAre) {
  const std::pair<std::string, std::string> cases[] = {
      {"Anna/Bert", "Anna_Bert"}, {"A:B", "A_B"}, {"\"*/:<>?\\|", "_________"},
      {"   ", "Spieler"}, {" \t\x01 ", "Spieler"}, {"", "Spieler"},
      {" Anna ", " Anna "}, {"Jürgen Ω", "Jürgen Ω"}, {"CON", "CON"},
      {"nul.txt", "nul.txt"}, {"Anna.", "Anna."}, {"A\x01" "B", "A\x01" "B"},
      {"100%", "100%"}, {"COM1", "COM1"}};
  for (const auto& [name, safe] : cases)
    EXPECT_EQ(SafeFileName(name, TFileNameRules::fnPosix), safe) << name;
  const std::string fits(240, 'a');  // with "_ausstehend.txt" exactly 255 bytes
  EXPECT_EQ(ProtocolStem("/var/lib/Velmora/Kometora/Protokolle/", fits,
                         TFileNameRules::fnPosix), fits);
}

TEST(FileNameRules, WindowsEscapesDevicesControlsAndItsEscapeCharacter) {
  const std::pair<std::string, std::string> cases[] = {
      {"CON", "CON%"},          {"con", "con%"},           {"Nul.txt", "Nul%.txt"},
      {"COM1", "COM1%"},        {"LPT9.x.y", "LPT9%.x.y"}, {"AUX .txt", "AUX% .txt"},
      {"prn", "prn%"},          {"COM¹", "COM¹%"},         {"CONOUT$", "CONOUT$%"},
      {"CONIN$", "CONIN$%"},    {"A\x1F" "B", "A%1FB"},
      {"COM0", "COM0"},         {"COM10", "COM10"},        {"CONSOLE", "CONSOLE"},
      {"Anna CON", "Anna CON"}, {"A\x01" "B", "A%01B"},    {"Tab\tName", "Tab%09Name"},
      {"100%", "100%25"},       {"Anna.", "Anna."},        {"Anna ", "Anna "},
      {"A:B", "A_B"},           {"   ", "Spieler"},        {"Jürgen Ω", "Jürgen Ω"}};
  for (const auto& [name, safe] : cases)
    EXPECT_EQ(SafeFileName(name, TFileNameRules::fnWindows), safe) << name;
}

// Names that Windows would join, or that an escape could be mistaken for,
// keep files apart; letter case alone names one player.
TEST(FileNameRules, WindowsNamesStayApart) {
  const std::vector<std::string> names = {
      "Anna", "Anna.", "Anna ", "Anna%", "Anna%25", "CON", "CON%", "CON.", "CON .x",
      "CON%.x", "A\x01", "A%01", "A\x1F", "nul", "Nul%2"};
  std::set<std::string> files;
  for (const std::string& name : names)
    files.insert(Upper(SafeFileName(name, TFileNameRules::fnWindows)));
  EXPECT_EQ(files.size(), names.size());
  EXPECT_EQ(Upper(SafeFileName("con", TFileNameRules::fnWindows)),
            Upper(SafeFileName("CON", TFileNameRules::fnWindows)));
}

// The whole path of the pending file stays within what Windows programs
// open; long names keep files of their own.
TEST(FileNameRules, WindowsPathsStayWithinMaxPath) {
  const std::string longA(230, 'a'), longB = std::string(229, 'a') + "b";
  const std::string umlauts = [] {
    std::string text;
    for (int i = 0; i < 150; ++i) text += "ü";  // 300 bytes, 150 UTF-16 units
    return text;
  }();
  for (const std::string& name : {longA, longB, umlauts, std::string(201, 'c')}) {
    const std::string stem = ProtocolStem(WindowsFolder, name, TFileNameRules::fnWindows);
    EXPECT_LE(Utf16Length(WindowsFolder + stem + "_ausstehend.txt"), WindowsPathMaxUnits)
        << name;
    EXPECT_TRUE(IsValidUtf8(stem));
  }
  EXPECT_NE(ProtocolStem(WindowsFolder, longA, TFileNameRules::fnWindows),
            ProtocolStem(WindowsFolder, longB, TFileNameRules::fnWindows));
  const std::string fits(201, 'c');  // 43 + 201 + 15 units: exactly the limit
  EXPECT_EQ(ProtocolStem(WindowsFolder, fits, TFileNameRules::fnWindows), fits);
  EXPECT_NE(ProtocolStem(WindowsFolder, fits + "c", TFileNameRules::fnWindows), fits + "c");
  // Linux counts only the name's bytes.
  EXPECT_EQ(ProtocolStem(WindowsFolder, longA, TFileNameRules::fnPosix), longA);
}

// A character beyond the BMP is two UTF-16 units: a name of them, short in
// bytes but long in units, is cut to the limit at whole characters.
TEST(FileNameRules, WindowsCountsCharactersBeyondTheBmpAsTwoUnits) {
  const std::string deepFolder = WindowsFolder + std::string(97, 'd') + "/";  // 141 units
  std::string clefs;
  for (int i = 0; i < 55; ++i) clefs += "\U0001D11E";  // 220 bytes, 110 units
  const std::string stem = ProtocolStem(deepFolder, clefs, TFileNameRules::fnWindows);
  EXPECT_NE(stem, clefs);
  EXPECT_LE(Utf16Length(deepFolder + stem + "_ausstehend.txt"), WindowsPathMaxUnits);
  EXPECT_TRUE(IsValidUtf8(stem)) << "a surrogate pair was split";
}

// ---- through this system's file system ------------------------------------

class ProtocolFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FData = FRoot.Path();
    FProtocols = FData + "Protokolle/";
  }
  // The names of the files in the protocol folder, as the system spells
  // them; the empty file that the folder lock takes on Windows left out.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(U8Path(FProtocols))) {
      const std::u8string name = entry.path().filename().u8string();
      if (name != u8".kometora-lock") names.emplace_back(name.begin(), name.end());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::string Line(const std::string& APlayer, std::int32_t AScore = 1) {
    return ProtocolLine(RunOf(APlayer, AScore));
  }

  TTempFolder FRoot;
  std::string FData, FProtocols;
};

// Every name gets a file of its own under the name pinned here for each
// system, written straight (not left pending). Under Wine a device name
// would fail to open (real Windows opens the device instead). Each run has
// a score of its own, so a file's contents tell whose run it holds.
TEST_F(ProtocolFilesTest, EveryNameWritesAFileOfItsOwn) {
  // On Windows the long names are cut to what fits the test's temporary
  // folder, whose path differs from run to run: Fits stands for the file.
  const std::string Fits;
  const std::string x230(230, 'x'), x231(231, 'x'), y150 = std::string(150, 'y') + "ö";
  const struct {
    std::string Name, Posix, Windows;
  } cases[] = {
      // Name       Linux               Windows
      {"Anna",      "Anna.csv",         "Anna.csv"},
      {"Anna.",     "Anna..csv",        "Anna..csv"},
      {"Anna ",     "Anna .csv",        "Anna .csv"},
      {"CON",       "CON.csv",          "CON%.csv"},
      {"con.txt",   "con.txt.csv",      "con%.txt.csv"},
      {"NUL",       "NUL.csv",          "NUL%.csv"},
      {"PRN",       "PRN.csv",          "PRN%.csv"},
      {"AUX",       "AUX.csv",          "AUX%.csv"},
      {"COM1",      "COM1.csv",         "COM1%.csv"},
      {"lpt9",      "lpt9.csv",         "lpt9%.csv"},
      {"COM¹",      "COM¹.csv",         "COM¹%.csv"},
      {"A\x01" "B",  "A\x01" "B.csv",     "A%01B.csv"},
      {"Tab\tName", "Tab\tName.csv",     "Tab%09Name.csv"},
      {"100%",      "100%.csv",         "100%25.csv"},
      {"Jürgen",    "Jürgen.csv",       "Jürgen.csv"},
      {x230,        x230 + ".csv",      Fits},
      {x231,        x231 + ".csv",      Fits},
      {y150,        y150 + ".csv",      Fits}};
  const bool windows = SystemFileNameRules() == TFileNameRules::fnWindows;
  std::int32_t score = 0;
  for (const auto& c : cases) {
    ASSERT_TRUE(WriteProtocol(FData, RunOf(c.Name, ++score))) << c.Name;
  }
  const std::vector<std::string> files = Files();
  std::set<std::string> unclaimed(files.begin(), files.end());
  score = 0;
  for (const auto& c : cases) {
    const std::string contents = Bom + Header + Line(c.Name, ++score);
    std::string file = windows ? c.Windows : c.Posix;
    if (file == Fits) {
      const auto held = std::find_if(unclaimed.begin(), unclaimed.end(),
          [&](const std::string& AFile) { return ReadFile(FProtocols + AFile) == contents; });
      ASSERT_NE(held, unclaimed.end()) << "no file holds the run of " << c.Name;
      file = *held;
      const std::string pending = file.substr(0, file.size() - 4) + "_ausstehend.txt";
      EXPECT_LE(Utf16Length(FProtocols + pending), WindowsPathMaxUnits) << file;
      EXPECT_TRUE(IsValidUtf8(file));
    }
    EXPECT_EQ(ReadFile(FProtocols + file), contents) << c.Name;
    EXPECT_EQ(unclaimed.erase(file), 1u) << c.Name << ": no file " << file;
  }
  EXPECT_TRUE(unclaimed.empty()) << "files of no one: " << unclaimed.size();
}

// A folder in place of the protocol file is not written into: the run
// waits in the pending file.
TEST_F(ProtocolFilesTest, AFolderInPlaceOfTheFileSendsTheRunToThePendingFile) {
  fs::create_directories(U8Path(FProtocols + "Ordner.csv"));
  EXPECT_TRUE(WriteProtocol(FData, RunOf("Ordner")));
  EXPECT_EQ(ReadFile(FProtocols + "Ordner_ausstehend.txt"), Line("Ordner"));
  EXPECT_TRUE(fs::is_directory(U8Path(FProtocols + "Ordner.csv")));
}

// A symbolic link in place of the protocol file, to a file or a folder
// elsewhere, is never followed: the run waits in the pending file.
TEST_F(ProtocolFilesTest, ALinkInPlaceOfTheFileIsNotFollowed) {
  const std::string outside = FRoot.Path() + "outside.csv";
  const std::string elsewhere = FRoot.Path() + "elsewhere";
  WriteFile(outside, "fremd\r\n");
  fs::create_directories(U8Path(elsewhere));
  fs::create_directories(U8Path(FProtocols));
  if (!test::MakeSymbolicLink(outside, FProtocols + "Verweis.csv", false) ||
      !test::MakeSymbolicLink(elsewhere, FProtocols + "Ordnerverweis.csv", true))
    GTEST_SKIP() << "no symbolic link can be made here (Wine 8 makes none)";
  for (const std::string name : {"Verweis", "Ordnerverweis"}) {
    EXPECT_TRUE(WriteProtocol(FData, RunOf(name))) << name;
    EXPECT_EQ(ReadFile(FProtocols + name + "_ausstehend.txt"), Line(name)) << name;
  }
  EXPECT_EQ(ReadFile(outside), "fremd\r\n");
  EXPECT_TRUE(fs::is_empty(U8Path(elsewhere)));
}

// A spreadsheet holds the file: runs wait in the pending file and are
// merged, oldest first, by the first run after it let go.
TEST_F(ProtocolFilesTest, AFileHeldBySpreadsheetGetsItsRunsLater) {
  ASSERT_TRUE(WriteProtocol(FData, RunOf("Anna", 1)));
  {
    const test::THeldFile held(ProtocolFile(FData, "Anna"));
    ASSERT_TRUE(held.Held());
    EXPECT_TRUE(WriteProtocol(FData, RunOf("Anna", 2)));
    EXPECT_TRUE(WriteProtocol(FData, RunOf("Anna", 3)));
    EXPECT_EQ(ReadFile(FProtocols + "Anna_ausstehend.txt"), Line("Anna", 2) + Line("Anna", 3));
  }
  EXPECT_TRUE(WriteProtocol(FData, RunOf("Anna", 4)));
  EXPECT_EQ(ReadFile(ProtocolFile(FData, "Anna")),
            Bom + Header + Line("Anna", 1) + Line("Anna", 2) + Line("Anna", 3) +
                Line("Anna", 4));
  EXPECT_EQ(Files(), (std::vector<std::string>{"Anna.csv"}));  // no pending, no copies
}

}  // namespace
}  // namespace kometora
