/*
 * Exercises the player store and the choice of data folder against real files in a temporary
 * folder. UserManagerTest builds one TUserManager over a fresh folder and checks users.ini either
 * through the manager or as raw text via Ini(). DataFolderTest sets up a common base folder and an
 * executable folder side by side. OldData() can fill the executable folder with the older layout,
 * and the tests check which folder DecideDataFolder returns and what it copies, creates or leaves
 * alone. Cases that change folder modes restore them before their expectations, so a failing check
 * still leaves writable folders behind.
 */
#include <grp.h>
#include <gtest/gtest.h>
#include <acl/libacl.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "data_test_util.h"
#include "players/UDataFolder.h"
#include "players/UMachineSetting.h"
#include "players/UUserManager.h"

namespace kometora {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TTempFolder;
using test::WriteFile;
using TNames = std::vector<std::string>;

class UserManagerTest : public ::testing::Test {
 protected:
  TTempFolder FFolder;
  // Members are built in declaration order, so the temporary folder exists before FUsers is given
  // its path.
  TUserManager FUsers{FFolder.Path()};
  std::string Ini() const { return ReadFile(FFolder.Path() + "users.ini"); }
};

TEST_F(UserManagerTest, CreatesListsAndDeletesPlayers) {
  EXPECT_TRUE(FUsers.GetUsers().empty());
  EXPECT_FALSE(fs::exists(FUsers.FileName()));  // nothing written before the first player
  for (const char* name : {"bert", "Anna", "Cäsar"}) FUsers.SaveUser(name);
  // The listing ignores case: the lower-case name sorts between the two capitalised ones, where a
  // byte order would put it last.
  EXPECT_EQ(FUsers.GetUsers(), (TNames{"Anna", "bert", "Cäsar"}));
  EXPECT_TRUE(FUsers.UserExists("ANNA"));
  // SaveUser seeds the counter with 0, so the fallback "x" is not returned.
  EXPECT_EQ(FUsers.GetUserString("Anna", "TotalSolvedCount", "x"), "0");
  // Deletion matches the name without regard to case.
  FUsers.DeleteUser("BERT");
  EXPECT_EQ(FUsers.GetUsers(), (TNames{"Anna", "Cäsar"}));
  EXPECT_FALSE(FUsers.UserExists("bert"));
}

TEST_F(UserManagerTest, SaveUserIgnoresBlankNamesAndKeepsAnExistingPlayer) {
  FUsers.SaveUser("   ");
  FUsers.SaveUser("");
  EXPECT_TRUE(FUsers.GetUsers().empty());
  FUsers.SaveUser(" Anna ");  // stored as passed, not trimmed
  FUsers.SetCurrentUser(" Anna ");
  FUsers.SetUserString("Tempo", "85");
  // Saving a name that differs only in case keeps the existing entry and its settings: the list
  // keeps the first spelling, and Tempo survives.
  FUsers.SaveUser(" ANNA ");
  EXPECT_EQ(FUsers.GetUsers(), TNames{" Anna "});
  // The lookup ignores case, but the blanks are part of the name.
  EXPECT_EQ(FUsers.GetUserString(" anna ", "Tempo", ""), "85");
}

TEST_F(UserManagerTest, AnEmptySectionIsListedButIsNoPlayerUntilSaved) {
  // The first section has no keys. It is listed, but UserExists wants an entry, and SaveUser then
  // supplies the counter.
  WriteFile(FUsers.FileName(), "[Anna]\n[Bert]\nTempo=90\n");
  EXPECT_EQ(FUsers.GetUsers(), (TNames{"Anna", "Bert"}));
  EXPECT_FALSE(FUsers.UserExists("Anna"));
  FUsers.SaveUser("Anna");
  EXPECT_TRUE(FUsers.UserExists("Anna"));
  EXPECT_EQ(FUsers.GetUserString("Anna", "TotalSolvedCount", ""), "0");
}

TEST_F(UserManagerTest, ReservedSectionsAreNeverPlayers) {
  // PROGRAMM holds program settings, and any section ending in _SOLVED, in either case, is a
  // companion, so one player remains.
  WriteFile(FUsers.FileName(),
            "[PROGRAMM]\nLastUser=Anna\n[Anna]\nk=1\n[Anna_SOLVED]\nk=1\n[x_solved]\nk=1\n");
  EXPECT_EQ(FUsers.GetUsers(), TNames{"Anna"});
  FUsers.DeleteUser("anna");  // erases the companion too
  // Deleting the player removes its companion and the LastUser key that named it. The PROGRAMM
  // header stays even when it is empty, and a companion with no player is left alone.
  EXPECT_EQ(Ini(), "[PROGRAMM]\n[x_solved]\nk=1\n");
}

TEST_F(UserManagerTest, DeletingTheLastUserRemovesTheKeyOthersLeaveIt) {
  FUsers.SaveUser("Anna");
  FUsers.SaveUser("Bert");
  FUsers.SetLastUser("Anna");
  // Deleting another player leaves the record. Deleting the recorded one, in any case, clears it
  // to empty.
  FUsers.DeleteUser("Bert");
  EXPECT_EQ(FUsers.LastUser(), "Anna");
  FUsers.DeleteUser("aNNA");
  EXPECT_EQ(FUsers.LastUser(), "");
}

TEST_F(UserManagerTest, WritesGoToTheCurrentPlayerOnly) {
  FUsers.SaveUser("Anna");
  const std::string before = Ini();
  FUsers.SetUserString("Tempo", "85");  // no current player yet
  // Compared as raw text: a write without a current player must not touch the file at all.
  EXPECT_EQ(Ini(), before);
  FUsers.SetCurrentUser("Anna");
  FUsers.SetUserString("Tempo", "85");
  FUsers.SetProgramString("Lautsprecher", "getauscht");
  EXPECT_EQ(FUsers.GetUserString("Anna", "Tempo", "100"), "85");
  // An empty player name yields the default rather than any section.
  EXPECT_EQ(FUsers.GetUserString("", "Tempo", "100"), "100");
  // Program keys are also looked up without regard to case.
  EXPECT_EQ(FUsers.GetProgramString("lautsprecher", ""), "getauscht");
  EXPECT_EQ(FUsers.GetProgramString("Fehlt", "d"), "d");
}

TEST_F(UserManagerTest, SeesWhatAnotherCopyWrote) {
  // A second manager on the same folder: each sees what the other wrote.
  TUserManager other(FFolder.Path());
  FUsers.SaveUser("Anna");
  EXPECT_TRUE(other.UserExists("Anna"));
  other.SetLastUser("Anna");
  EXPECT_EQ(FUsers.LastUser(), "Anna");
}

TEST_F(UserManagerTest, ARefusedWriteRaisesTheGermanMessageWithThePath) {
  FUsers.SaveUser("Anna");
  ::chmod(FFolder.Path().c_str(), 0555);
  const bool refused = test::AsOrdinaryUser([&] {
    try {
      // The throw is caught inside the lambda and turned into a bool, the only result
      // AsOrdinaryUser hands back.
      TUserManager(FFolder.Path()).SetLastUser("Anna");
    } catch (const EUserStoreError& error) {
      return std::string(error.what()) ==
             "In " + FFolder.Path() + "users.ini kann nicht geschrieben werden";
    }
    return false;
  });
  ::chmod(FFolder.Path().c_str(), 0700);
  EXPECT_TRUE(refused) << "no error, or not the German message with the path";
  // A line break would split the line-based entry, so SaveUser refuses such a name with the same
  // error type.
  EXPECT_THROW(FUsers.SaveUser("Zeile\nUmbruch"), EUserStoreError);
}

// ---- the data folder ---------------------------------------------------

class DataFolderTest : public ::testing::Test {
 protected:
  TTempFolder FRoot;
  std::string FBase = FRoot.Path() + "common/";
  std::string FExe = FRoot.Path() + "exe/";
  // Where DecideDataFolder is expected to place the data below FBase. It is not created here.
  std::string FData = FBase + "Velmora/Kometora/";

  void SetUp() override {
    fs::create_directories(FBase);
    fs::create_directories(FExe);
  }
  // Lays out the older arrangement: users.ini and a Protokolle folder next to the executable.
  void OldData() {
    WriteFile(FExe + "users.ini", "[Anna]\nTotalSolvedCount=0\n");
    fs::create_directories(FExe + "Protokolle");
    WriteFile(FExe + "Protokolle/Anna.csv", "a");
    WriteFile(FExe + "Protokolle/Bert.csv", "b");
  }
};

TEST_F(DataFolderTest, FirstStartCopiesOldDataAndListsTheOldPlayers) {
  OldData();
  // On first start the data folder does not exist yet, so it is made and filled from the
  // executable folder.
  EXPECT_EQ(DecideDataFolder(FBase, FExe), FData);
  EXPECT_EQ(TUserManager(FData).GetUsers(), TNames{"Anna"});
  EXPECT_EQ(ReadFile(FData + "Protokolle/Anna.csv"), "a");
  EXPECT_EQ(ReadFile(FData + "Protokolle/Bert.csv"), "b");
  EXPECT_TRUE(fs::exists(FExe + "users.ini"));  // the old files stay
}

TEST_F(DataFolderTest, FirstStartWithNothingOldLeavesTheFolderEmpty) {
  EXPECT_EQ(DecideDataFolder(FBase, FExe), FData);
  // The folder is made even when there is nothing to copy.
  EXPECT_TRUE(fs::is_empty(FData));
  EXPECT_TRUE(TUserManager(FData).GetUsers().empty());
}

TEST_F(DataFolderTest, AnExistingDataFolderIsUsedUnchanged) {
  OldData();
  fs::create_directories(FData);
  ::chmod(FData.c_str(), 0700);
  EXPECT_EQ(DecideDataFolder(FBase, FExe), FData);
  // Nothing is copied, although old data waits in the executable folder.
  EXPECT_TRUE(fs::is_empty(FData));
  struct stat info {};
  ::stat(FData.c_str(), &info);
  EXPECT_EQ(info.st_mode & 07777, 0700u);
}

TEST_F(DataFolderTest, AFileThatCannotBeCopiedEndsTheMigrationSilently) {
  OldData();
  // The link's target does not exist, so copying stops there. Files that sort before it arrive,
  // later ones do not, and the call still returns the data folder.
  fs::create_symlink(FRoot.Path() + "gone", FExe + "Protokolle/B.csv");  // sorts between
  EXPECT_EQ(DecideDataFolder(FBase, FExe), FData);
  EXPECT_TRUE(fs::exists(FData + "users.ini"));
  EXPECT_TRUE(fs::exists(FData + "Protokolle/Anna.csv"));
  EXPECT_FALSE(fs::exists(FData + "Protokolle/Bert.csv"));
}

// The machine's setting: what the file says, and what it leaves to the
// decision of a single PC. A folder it names is taken as it is: not made,
// and no old data is copied into it.
TEST_F(DataFolderTest, TheMachineSettingNamesTheFolderForAllUsers) {
  OldData();
  const std::string setting = FRoot.Path() + "kometora.conf";
  const std::string share = FRoot.Path() + "server/therapie/Kometora";
  // Produced by MachineSettingText, so the writer and the reader must agree.
  const std::string installed = MachineSettingText("/srv/vom Installer");
  // Four rows fall back to FData: no file, empty text, an empty value, and the key in another
  // section. The others show that the path gains one trailing slash, that line ends and blanks
  // around the value are dropped, that section and key ignore case, that lines starting with ';'
  // are skipped, and that the first Ordner wins.
  const struct {
    const char* Text;      // nullptr: no file
    std::string Expected;
  } cases[] = {
      {nullptr,                                            FData},
      {"",                                                 FData},
      {"[Daten]\nOrdner=\n",                               FData},
      {"[Programm]\nOrdner=/srv/x\n",                      FData},
      {"[Daten]\nOrdner=/srv/therapie/Kometora\n",         "/srv/therapie/Kometora/"},
      {"\xEF\xBB\xBF[Daten]\r\nOrdner = /srv/t/ \r\n",    "/srv/t/"},
      {"; vom Installer\n[daten]\nORDNER=/srv/Groß Ä\n",    "/srv/Groß Ä/"},
      {"[Daten]\nAnderes=1\nOrdner=/srv/a\nOrdner=/srv/b\n", "/srv/a/"},
      {installed.c_str(),                                  "/srv/vom Installer/"},
  };
  for (const auto& row : cases) {
    // Removed first, so the no-file row really has no file. A failure prints the row's text, or
    // "-" when there is no file.
    fs::remove(setting);
    if (row.Text) WriteFile(setting, row.Text);
    EXPECT_EQ(DecideDataFolder(FBase, FExe, setting), row.Expected) << (row.Text ? row.Text : "-");
  }
  WriteFile(setting, "[Daten]\nOrdner=" + share + "\n");
  // With FData gone, a named folder is shown to suppress both the default folder and the
  // migration: neither is created.
  fs::remove_all(FData);
  EXPECT_EQ(DecideDataFolder(FBase, FExe, setting), share + "/");
  EXPECT_FALSE(fs::exists(share));
  EXPECT_FALSE(fs::exists(FData));
}

TEST_F(DataFolderTest, WithoutACommonFolderTheExecutablesFolderIsUsed) {
  // An empty base, and a base that is a plain file so nothing can be made under it, both fall back
  // to the executable folder.
  EXPECT_EQ(DecideDataFolder("", FExe), FExe);
  WriteFile(FRoot.Path() + "file", "");
  EXPECT_EQ(DecideDataFolder(FRoot.Path() + "file", FExe), FExe);  // cannot be created
  // A missing trailing slash on the executable path changes nothing while the base is usable.
  EXPECT_EQ(DecideDataFolder(FBase, FRoot.Path() + "exe"), FData);
}

TEST_F(DataFolderTest, ASharedFolderThisAccountCannotWriteGivesWayToTheExecutablesFolder) {
  fs::create_directories(FData);
  // The parents get 0755 so the account can reach the data folder, which itself becomes read-only.
  for (const std::string& folder : {FRoot.Path(), FBase, FBase + "Velmora/"})
    ::chmod(folder.c_str(), 0755);
  ::chmod(FData.c_str(), 0555);
  ::chmod(FExe.c_str(), 0777);
  // The writable executable folder wins over the unwritable shared one.
  EXPECT_TRUE(test::AsOrdinaryUser([&] { return DecideDataFolder(FBase, FExe) == FExe; }));
  ::chmod(FExe.c_str(), 0555);  // neither can be written: the shared one stays
  EXPECT_TRUE(test::AsOrdinaryUser([&] {
    // FolderWritable agrees that the shared folder stayed although it cannot be written.
    return DecideDataFolder(FBase, FExe) == FData && !FolderWritable(FData);
  }));
  ::chmod(FExe.c_str(), 0755);
  ::chmod(FData.c_str(), 0755);
}

TEST_F(DataFolderTest, TheDecisionIsKeptForTheProcess) {
  const std::string first = GetDataFolder(FBase, FExe);
  // Later arguments are ignored, and the other base is never created.
  EXPECT_EQ(GetDataFolder(FRoot.Path() + "other/", FExe), first);
  EXPECT_EQ(GetDataFolder(), first);
  EXPECT_FALSE(fs::exists(FRoot.Path() + "other"));
}

TEST_F(DataFolderTest, ANewFolderIsSharedWithTheGroupUsers) {
  if (!test::IsRoot()) GTEST_SKIP() << "handing the folder to group users needs root";
  const group* users = ::getgrnam("users");
  if (users == nullptr) GTEST_SKIP() << "this machine has no group users";
  OldData();
  DecideDataFolder(FBase, FExe);
  struct stat info {};
  ASSERT_EQ(::stat(FData.c_str(), &info), 0);
  // 02775 adds the set-group-ID bit to group write, so files made inside take the folder's group.
  EXPECT_EQ(info.st_mode & 07777, 02775u);
  EXPECT_EQ(info.st_gid, users->gr_gid);
  acl_t acl = ::acl_get_file(FData.c_str(), ACL_TYPE_DEFAULT);
  // Null with ENOTSUP means the file system has no ACLs. Any other null is a failure.
  if (acl == nullptr && errno == ENOTSUP) GTEST_SKIP() << "the temporary folder's file system has no ACLs";
  ASSERT_NE(acl, nullptr);
  char* text = ::acl_to_any_text(acl, nullptr, ',', 0);
  // The default ACL gives the group rwx, which new files inside inherit.
  EXPECT_STREQ(text, "user::rwx,group::rwx,other::r-x");
  ::acl_free(text);
  ::acl_free(acl);
  // Files made later, also the migrated ones, stay writable for the group.
  TUserManager(FData).SaveUser("Neu");
  for (const std::string file : {"users.ini", "Protokolle/Anna.csv"}) {
    ASSERT_EQ(::stat((FData + file).c_str(), &info), 0);
    EXPECT_EQ(info.st_gid, users->gr_gid) << file;
    EXPECT_TRUE(info.st_mode & S_IWGRP) << file;
  }
}

}  // namespace
}  // namespace kometora
