// The file layer as a clinic's Windows PC meets it: files that a scanner, a
// backup agent or Excel holds open for a moment or for long, the data
// folder's access list, a lock file the account may not write, and the mark
// the installer looks for. Built for Windows only and run under Wine.
#include <gtest/gtest.h>

#include <windows.h>
// after windows.h, which they build on
#include <aclapi.h>
#include <sddl.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "players/UDataFolder.h"
#include "platform/UFileUtil.h"
#include "base/UIniFile.h"
#include "platform/win32/UDataFolderGuard.h"
#include "platform/win32/UInstallerShared.h"
#include "platform/win32/UWinText.h"
#include "platform/UProgramFolder.h"
#include "protocol/UProtocol.h"
#include "platform/URunningMark.h"
#include "platform/USharedFolder.h"
#include "temp_folder.h"

namespace kometora {
namespace {

using namespace std::chrono_literals;
using test::ReadFile;
using test::TTempFolder;
using test::WriteFile;

std::wstring Wide(const std::string& AUtf8) { return test::U8Path(AUtf8).make_preferred().wstring(); }

// How the programs of a clinic's PC hold the data files.
struct THold {
  DWORD Access;
  DWORD Share;
  bool LockAll = false;  // a lock on every byte besides, as an append takes
};
constexpr THold Scanner = {GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE};
constexpr THold BackupAgent = {GENERIC_READ, FILE_SHARE_READ};
constexpr THold Excel = {GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ};
constexpr THold Appender = {GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, true};

HANDLE OpenAsHeld(const std::string& AFileName, const THold& AHold) {
  HANDLE file = ::CreateFileW(Wide(AFileName).c_str(), AHold.Access, AHold.Share, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  OVERLAPPED whole{};
  if (file != INVALID_HANDLE_VALUE && AHold.LockAll &&
      !::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole)) {
    ::CloseHandle(file);
    return INVALID_HANDLE_VALUE;
  }
  return file;
}

// A handle on AFileName held by a thread of its own for AFor, opened with
// the access and sharing another program uses; the constructor returns once
// it is held.
class THolder {
 public:
  THolder(const std::string& AFileName, const THold& AHold, std::chrono::milliseconds AFor) {
    std::promise<bool> opened;
    FOpened = opened.get_future();
    FThread = std::thread([=, opened = std::move(opened)]() mutable {
      HANDLE file = OpenAsHeld(AFileName, AHold);
      opened.set_value(file != INVALID_HANDLE_VALUE);
      std::this_thread::sleep_for(AFor);
      if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
    });
    FHeld = FOpened.get();
  }

  ~THolder() { FThread.join(); }
  bool Held() const { return FHeld; }

 private:
  std::future<bool> FOpened;
  std::thread FThread;
  bool FHeld = false;
};

// The folder lock held by another copy of the program for AFor; the
// constructor returns once it is held.
class TLockHolder {
 public:
  TLockHolder(const std::string& AFolder, std::chrono::milliseconds AFor) {
    std::promise<bool> locked;
    std::future<bool> held = locked.get_future();
    FThread = std::thread([=, locked = std::move(locked)]() mutable {
      TFolderLock lock(AFolder);
      locked.set_value(lock.Locked());
      std::this_thread::sleep_for(AFor);
    });
    FHeld = held.get();
  }
  ~TLockHolder() { FThread.join(); }
  bool Held() const { return FHeld; }

 private:
  std::thread FThread;
  bool FHeld = false;
};

enum class THeld {
  hdUsersIni,          // by a scanner, which shares it for deleting
  hdUsersIniNoDelete,  // by a backup agent, which does not
  hdPending,
  hdProtocol,
  hdProtocolAndPending,
  hdProtocolAppending,  // by another copy's append, while the overview reads it
  hdFolderLock,         // by another copy, longer than a write waits for it
};

struct THeldCase {
  const char* Name;
  THeld What;
  std::chrono::milliseconds For;
};

const THeldCase HeldCases[] = {
    {"UsersIniShort", THeld::hdUsersIni, 500ms},
    {"UsersIniLong", THeld::hdUsersIni, 5000ms},
    {"PendingShort", THeld::hdPending, 500ms},
    {"PendingLong", THeld::hdPending, 5000ms},
    {"ProtocolShort", THeld::hdProtocol, 500ms},
    {"ProtocolLong", THeld::hdProtocol, 5000ms},
    {"ProtocolAndPendingShort", THeld::hdProtocolAndPending, 500ms},
    {"ProtocolAndPendingLong", THeld::hdProtocolAndPending, 5000ms},
    {"UsersIniNoDeleteShort", THeld::hdUsersIniNoDelete, 500ms},
    {"ProtocolAppendingShort", THeld::hdProtocolAppending, 500ms},
    {"ProtocolAppendingLong", THeld::hdProtocolAppending, 5000ms},
    {"FolderLockShort", THeld::hdFolderLock, 500ms},
    // Past the ten seconds a write waits for the lock.
    {"FolderLockLong", THeld::hdFolderLock, 12000ms},
};

void PrintTo(const THeldCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

TProtocolEntry RunScoring(std::int32_t AScore) {
  TProtocolEntry entry;
  entry.Player = "Anna";
  entry.Started = std::chrono::system_clock::from_time_t(1741939507);
  entry.Minutes = 10;
  entry.PlayedSec = 600;
  entry.Completed = true;
  entry.Figures.Score = AScore;
  return entry;
}

std::size_t Count(const std::string& AText, const std::string& APart) {
  std::size_t found = 0;
  for (auto at = AText.find(APart); at != std::string::npos; at = AText.find(APart, at + 1))
    ++found;
  return found;
}

// Windows refuses to read bytes that another handle locked; Wine does not.
bool SystemRefusesLockedReads(const std::string& AFileName) {
  HANDLE locker = OpenAsHeld(AFileName, Appender);
  HANDLE reader = ::CreateFileW(Wide(AFileName).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
  char byte = 0;
  DWORD got = 0;
  const bool refused = !::ReadFile(reader, &byte, 1, &got, nullptr);
  ::CloseHandle(reader);
  ::CloseHandle(locker);
  return refused;
}

class HeldFiles : public ::testing::TestWithParam<THeldCase> {
 protected:
  void SetUp() override {
    WriteFile(FIni, "[Anna]\r\nTempo=1\r\n");
    std::filesystem::create_directories(test::U8Path(FFolder.Path() + "Protokolle"));
    ASSERT_TRUE(WriteProtocolFile(RunScoring(1), FProtocol));
  }

  // Let go of within the two seconds a held file is waited for.
  bool Short() const { return GetParam().For < 2000ms; }

  // A run that an earlier failure left in the pending file.
  void LeaveRunPending() { WriteFile(PendingFile(FProtocol), ProtocolLine(RunScoring(2))); }

  void ExpectNoTemporaryFiles() {
    for (const std::string& folder : {FFolder.Path(), FFolder.Path() + "Protokolle/"})
      for (const std::string& name : EntryNames(folder))
        EXPECT_EQ(name.find(".kometora-tmp-"), std::string::npos) << folder << name;
  }

  std::string Protocol() const { return ReadFile(FProtocol); }
  std::string Line(std::int32_t AScore) const { return ProtocolLine(RunScoring(AScore)); }

  TTempFolder FFolder;
  const std::string FIni = FFolder.Path() + "users.ini";
  const std::string FProtocol = FFolder.Path() + "Protokolle/Anna.csv";
};

// An option change: a short hold passes after the retry; a long one either
// passes (a rename that replaces a file held with delete sharing) or is
// refused with the file as it was.
void ExpectOptionChange(const std::string& AIni, bool AShort) {
  bool written = true;
  try {
    TIniFile(AIni).WriteString("Anna", "Tempo", "3");
  } catch (const EIniWriteError&) {
    written = false;
  }
  if (AShort) {
    EXPECT_TRUE(written);
  }
  EXPECT_EQ(TIniFile(AIni).ReadString("Anna", "Tempo", ""), written ? "3" : "1");
}

TEST_P(HeldFiles, NothingIsLostAndNoCopyStays) {
  const THeldCase& held = GetParam();
  switch (held.What) {
    case THeld::hdUsersIni:
    case THeld::hdUsersIniNoDelete: {
      THolder holder(FIni, held.What == THeld::hdUsersIni ? Scanner : BackupAgent, held.For);
      ASSERT_TRUE(holder.Held());
      ExpectOptionChange(FIni, Short());
      break;
    }
    case THeld::hdProtocolAppending: {
      if (!SystemRefusesLockedReads(FProtocol))
        GTEST_SKIP() << "this system reads bytes another handle locked (Wine)";
      const std::string before = Protocol();
      THolder appender(FProtocol, Appender, held.For);
      ASSERT_TRUE(appender.Held());
      // Read as it is once the append lets go, or not at all: never as empty.
      const std::optional<std::string> read = ReadWholeFile(FProtocol);
      EXPECT_EQ(read.has_value(), Short());
      if (read) {
        EXPECT_EQ(*read, before);
      }
      break;
    }
    case THeld::hdFolderLock: {
      {
        TLockHolder other(FFolder.Path() + "Protokolle", held.For);
        ASSERT_TRUE(other.Held());
        EXPECT_EQ(WriteProtocolFile(RunScoring(3), FProtocol), Short());
        EXPECT_EQ(Count(Protocol(), Line(3)), Short() ? 1u : 0u);
        EXPECT_FALSE(EntryExists(PendingFile(FProtocol)));
      }
      EXPECT_TRUE(WriteProtocolFile(RunScoring(4), FProtocol));
      for (int score : {1, 4}) EXPECT_EQ(Count(Protocol(), Line(score)), 1u) << score;
      break;
    }
    case THeld::hdPending: {
      LeaveRunPending();
      {
        THolder backup(PendingFile(FProtocol), BackupAgent, held.For);
        ASSERT_TRUE(backup.Held());
        EXPECT_TRUE(WriteProtocolFile(RunScoring(3), FProtocol));
        EXPECT_EQ(Count(Protocol(), Line(2)), 1u);
        EXPECT_EQ(EntryExists(PendingFile(FProtocol)), !Short());
      }
      EXPECT_TRUE(WriteProtocolFile(RunScoring(4), FProtocol));
      EXPECT_FALSE(EntryExists(PendingFile(FProtocol)));
      for (int score : {1, 2, 3, 4}) EXPECT_EQ(Count(Protocol(), Line(score)), 1u) << score;
      break;
    }
    case THeld::hdProtocol: {
      {
        THolder excel(FProtocol, Excel, held.For);
        ASSERT_TRUE(excel.Held());
        EXPECT_TRUE(WriteProtocolFile(RunScoring(3), FProtocol));
        EXPECT_EQ(Count(Protocol(), Line(3)), Short() ? 1u : 0u);
        EXPECT_EQ(EntryExists(PendingFile(FProtocol)), !Short());
      }
      EXPECT_TRUE(WriteProtocolFile(RunScoring(4), FProtocol));
      for (int score : {1, 3, 4}) EXPECT_EQ(Count(Protocol(), Line(score)), 1u) << score;
      EXPECT_FALSE(EntryExists(PendingFile(FProtocol)));
      break;
    }
    case THeld::hdProtocolAndPending: {
      LeaveRunPending();
      {
        THolder excel(FProtocol, Excel, held.For);
        THolder backup(PendingFile(FProtocol), BackupAgent, held.For);
        ASSERT_TRUE(excel.Held() && backup.Held());
        // Refused: the caller tells the user, with the run's figures.
        EXPECT_EQ(WriteProtocolFile(RunScoring(3), FProtocol), Short());
        EXPECT_EQ(ReadFile(PendingFile(FProtocol)), Short() ? "" : Line(2));
      }
      EXPECT_TRUE(WriteProtocolFile(RunScoring(4), FProtocol));
      for (int score : {1, 2, 4}) EXPECT_EQ(Count(Protocol(), Line(score)), 1u) << score;
      EXPECT_EQ(Count(Protocol(), Line(3)), Short() ? 1u : 0u);
      break;
    }
  }
  ExpectNoTemporaryFiles();
}

INSTANTIATE_TEST_SUITE_P(Windows, HeldFiles, ::testing::ValuesIn(HeldCases),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

// ---- long paths ----------------------------------------------------------------

// Wine keeps to no MAX_PATH, so what a long data folder meets on Windows is
// tested on the path handed to the system.
TEST(LongPaths, AbsolutePathsPastMaxPathTakeTheLongForm) {
  const std::string deep = std::string(240, 'x') + "/Protokolle/Anna.csv";
  const std::wstring deepWide = std::wstring(240, L'x') + L"\\Protokolle\\Anna.csv";
  struct TCase {
    std::string Path;
    std::wstring Wide;
  } const cases[] = {
      {"C:/ProgramData/Velmora/Kometora/users.ini",
       L"C:\\ProgramData\\Velmora\\Kometora\\users.ini"},
      {"C:/" + deep, L"\\\\?\\C:\\" + deepWide},
      {"//server/share/" + deep, L"\\\\?\\UNC\\server\\share\\" + deepWide},
      {"C:/a/../" + deep, L"C:\\a\\..\\" + deepWide},  // folded by the system
      {"C:/a//" + deep, L"C:\\a\\\\" + deepWide},
      {deep, deepWide},  // relative
  };
  for (const TCase& c : cases) EXPECT_TRUE(WidePath(c.Path) == c.Wide) << c.Path;
}

// ---- the data folder's access list ------------------------------------------

// The access list of ADescriptor as SDDL text; frees the descriptor.
std::wstring DaclTextAndFree(PSECURITY_DESCRIPTOR ADescriptor) {
  wchar_t* text = nullptr;
  ::ConvertSecurityDescriptorToStringSecurityDescriptorW(ADescriptor, SDDL_REVISION_1,
                                                         DACL_SECURITY_INFORMATION, &text, nullptr);
  std::wstring result = text ? text : L"";
  ::LocalFree(text);
  ::LocalFree(ADescriptor);
  return result;
}

// SDDL text as the system writes it back, so that two spellings of one list
// compare equal.
std::wstring Normalized(const wchar_t* ASddl) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(ASddl, SDDL_REVISION_1,
                                                              &descriptor, nullptr))
    return L"(unreadable)";
  return DaclTextAndFree(descriptor);
}

std::wstring AccessListOf(const std::string& APath) {
  PACL list = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  std::wstring path = Wide(APath);
  if (::GetNamedSecurityInfoW(path.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, &list, nullptr, &descriptor) != ERROR_SUCCESS)
    return L"(none)";
  return DaclTextAndFree(descriptor);
}

std::string Narrow(const std::wstring& AText) { return std::string(AText.begin(), AText.end()); }

// The list as the data folder's rule states it, against the one the program reads.
TEST(DataFolderAccess, IsTheListOfTheDataFolderRule) {
  EXPECT_EQ(Narrow(Normalized(DataFolderAccess)),
            Narrow(Normalized(L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICIIO;FA;;;CO)"
                              L"(A;;0x1201bf;;;BU)(A;OICIIO;0x1301bf;;;BU)")));
}

// Wine (as Debian builds it) keeps no access lists: it answers one made from
// the Unix file mode. There the lists cannot be read back.
bool SystemKeepsAccessLists(const std::string& AFolder) {
  const wchar_t* const probe = L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  ::ConvertStringSecurityDescriptorToSecurityDescriptorW(probe, SDDL_REVISION_1, &descriptor,
                                                         nullptr);
  ::SetFileSecurityW(Wide(AFolder).c_str(), DACL_SECURITY_INFORMATION, descriptor);
  ::LocalFree(descriptor);
  return AccessListOf(AFolder) == Normalized(probe);
}

// Made with the list in one step, parents included; an existing folder is
// taken as it is.
TEST(DataFolderAccess, NewFolderHasTheListAndAnOldOneKeepsItsOwn) {
  TTempFolder root;
  const std::string folder = root.Path() + "Velmora/Kometora";
  ASSERT_TRUE(CreateSharedFolder(folder));
  EXPECT_TRUE(FolderExists(folder));
  EXPECT_TRUE(CreateSharedFolder(folder));  // made meanwhile by another copy
  if (!SystemKeepsAccessLists(root.Path() + "."))
    GTEST_SKIP() << "this system keeps no access lists (Wine)";
  EXPECT_EQ(Narrow(AccessListOf(folder)), Narrow(Normalized(DataFolderAccess)));
  const std::string old = root.Path() + "Alt";
  std::filesystem::create_directory(test::U8Path(old));
  const std::wstring before = AccessListOf(old);
  EXPECT_TRUE(CreateSharedFolder(old));
  EXPECT_EQ(Narrow(AccessListOf(old)), Narrow(before));
}

// ---- links and owners in place of the data folder ----------------------------

using O = TFolderOwner;
using V = TFolderVerdict;

struct TLevelCase {
  const char* Found;
  TFolderFacts Facts;  // Exists, Known, Folder, Link, Owner
  TFolderVerdict Verdict;
};

// Wine keeps no owners and makes no junctions, so the decision is tested on
// what the system would say of a level.
const TLevelCase LevelCases[] = {
    {"nothing",                           {false, false, false, false, O::foUnknown},        V::fvMake},
    {"the installer's folder",            {true,  true,  true,  false, O::foAdministrators}, V::fvTake},
    {"a folder of the system",            {true,  true,  true,  false, O::foSystem},         V::fvTake},
    {"a folder this account made",        {true,  true,  true,  false, O::foThisAccount},    V::fvTake},
    {"a standard user's folder",          {true,  true,  true,  false, O::foOther},          V::fvForeignOwner},
    {"a folder whose owner is not told",  {true,  true,  true,  false, O::foUnknown},        V::fvUnknown},
    {"a junction the administrators own", {true,  true,  true,  true,  O::foAdministrators}, V::fvLink},
    {"a user's junction",                 {true,  true,  true,  true,  O::foOther},          V::fvLink},
    {"a user's symbolic link to a file",  {true,  true,  false, true,  O::foOther},          V::fvLink},
    {"a file",                            {true,  true,  false, false, O::foThisAccount},    V::fvLink},
    {"a level that could not be opened",  {true,  false, false, false, O::foUnknown},        V::fvUnknown},
};

TEST(DataFolderGuard, RefusesLinksAndForeignOwners) {
  for (const TLevelCase& level : LevelCases)
    EXPECT_EQ(JudgeFolderLevel(level.Facts), level.Verdict) << level.Found;
}

// What Wine can show: both levels made, made again over themselves, and a
// file in place of either level refused with nothing changed.
TEST(DataFolderGuard, InstallerMakesBothLevelsAndRefusesAFileInTheirPlace) {
  TTempFolder root;
  ASSERT_EQ(SetUpDataFolderAsAdministrator(root.Path()), TDataFolderSetup::dsDone);
  EXPECT_TRUE(FolderExists(root.Path() + "Velmora/Kometora"));
  EXPECT_EQ(SetUpDataFolderAsAdministrator(root.Path()), TDataFolderSetup::dsDone);

  TTempFolder planted;
  WriteFile(planted.Path() + "Velmora", "x");
  EXPECT_EQ(SetUpDataFolderAsAdministrator(planted.Path()), TDataFolderSetup::dsLink);
  EXPECT_EQ(ReadFile(planted.Path() + "Velmora"), "x");

  std::filesystem::create_directory(test::U8Path(planted.Path() + "Firma"));
  WriteFile(planted.Path() + "Firma/Kometora", "y");
  EXPECT_FALSE(CreateSharedFolder(planted.Path() + "Firma/Kometora"));
  EXPECT_EQ(ReadFile(planted.Path() + "Firma/Kometora"), "y");
}

// ---- rights the account may lack ----------------------------------------------

// A read-only file stands in for one another account made: Windows refuses
// to write it. Wine run as root does not.
void MakeReadOnly(const std::string& AFileName) {
  ::SetFileAttributesW(Wide(AFileName).c_str(), FILE_ATTRIBUTE_READONLY);
}

bool SystemRefusesReadOnlyFiles(const std::string& AFolder) {
  const std::string probe = AFolder + "schreibgeschuetzt";
  WriteFile(probe, "x");
  MakeReadOnly(probe);
  HANDLE file = ::CreateFileW(Wide(probe).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
  ::SetFileAttributesW(Wide(probe).c_str(), FILE_ATTRIBUTE_NORMAL);
  return file == INVALID_HANDLE_VALUE;
}

// The lock file is opened for reading only: a holder that shares it for
// reading only (as it would meet a file it may not write) keeps no copy out.
TEST(DataFolderRights, FolderLockNeedsNoRightToWriteItsFile) {
  TTempFolder folder;
  { TFolderLock first(folder.Path()); }  // leaves the lock file behind
  const std::string lockFile = folder.Path() + ".kometora-lock";
  ASSERT_TRUE(IsRegularFile(lockFile));
  THolder reader(lockFile, THold{GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE}, 3000ms);
  ASSERT_TRUE(reader.Held());
  TFolderLock lock(folder.Path());
  EXPECT_TRUE(lock.Locked());
  TFolderLock second(folder.Path(), 100);
  EXPECT_FALSE(second.Locked());
}

// Held, the lock file cannot be removed: a second copy would otherwise make
// a new one and lock it beside the first.
TEST(DataFolderRights, HeldLockFileCannotBeRemoved) {
  TTempFolder folder;
  TFolderLock lock(folder.Path());
  ASSERT_TRUE(lock.Locked());
  EXPECT_FALSE(::DeleteFileW(Wide(folder.Path() + ".kometora-lock").c_str()));
  EXPECT_TRUE(IsRegularFile(folder.Path() + ".kometora-lock"));
  TFolderLock second(folder.Path(), 100);
  EXPECT_FALSE(second.Locked());
}

TEST(DataFolderRights, AFileTheAccountMayNotRewriteIsFoundAtStart) {
  {
    TTempFolder probe;
    if (!SystemRefusesReadOnlyFiles(probe.Path()))
      GTEST_SKIP() << "this system writes read-only files (Wine as root)";
  }
  const char* const files[] = {"users.ini", "Protokolle/Anna.csv", "Suchtests/Anna.csv"};
  for (const char* file : files) {
    TTempFolder folder;
    std::filesystem::create_directories(test::U8Path(folder.Path() + "Protokolle"));
    std::filesystem::create_directories(test::U8Path(folder.Path() + "Suchtests"));
    WriteFile(folder.Path() + "users.ini", "[Anna]\r\n");
    WriteFile(folder.Path() + "Protokolle/Anna.csv", "x\r\n");
    WriteFile(folder.Path() + "Suchtests/Anna.csv", "x\r\n");
    EXPECT_TRUE(DataFolderChangeable(folder.Path())) << file;
    MakeReadOnly(folder.Path() + file);
    EXPECT_FALSE(DataFolderChangeable(folder.Path())) << file;
    ::SetFileAttributesW(Wide(folder.Path() + file).c_str(), FILE_ATTRIBUTE_NORMAL);
  }
}

// A file held open without sharing is no missing right.
TEST(DataFolderRights, AHeldFileCountsAsChangeable) {
  TTempFolder folder;
  WriteFile(folder.Path() + "users.ini", "[Anna]\r\n");
  THolder excel(folder.Path() + "users.ini", THold{Excel.Access, 0}, 200ms);
  ASSERT_TRUE(excel.Held());
  EXPECT_TRUE(EntryChangeable(folder.Path() + "users.ini"));
}

// ---- the mark the installer looks for -------------------------------------------

bool MarkSeen() {
  HANDLE mutex = ::OpenMutexW(SYNCHRONIZE, FALSE, RunningMutexName);
  if (mutex == nullptr) return false;
  ::CloseHandle(mutex);
  return true;
}

// The mutex's list as the system keeps it (Wine keeps lists of its own
// objects), read through a handle the creator may open for it.
std::string MarkAccessList() {
  HANDLE mutex = ::OpenMutexW(READ_CONTROL, FALSE, RunningMutexName);
  if (mutex == nullptr) return "(not opened)";
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  PACL list = nullptr;
  const DWORD read = ::GetSecurityInfo(mutex, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION,
                                       nullptr, nullptr, &list, nullptr, &descriptor);
  ::CloseHandle(mutex);
  return read == ERROR_SUCCESS ? Narrow(DaclTextAndFree(descriptor)) : "(unreadable)";
}

// A second copy (as another account would) holds the mark too, so that it
// stays while either runs; users may only wait on it.
TEST(RunningMark, SeenWhileAnyCopyHoldsItAndUsersMayOnlyWait) {
  ASSERT_FALSE(MarkSeen());
  {
    auto first = std::make_unique<TRunningMark>();
    const TRunningMark second;
    EXPECT_TRUE(first->Held() && second.Held());
    EXPECT_EQ(MarkAccessList(),
              Narrow(Normalized(L"D:(A;;GA;;;SY)(A;;GA;;;BA)(A;;0x100000;;;BU)")));
    first.reset();
    EXPECT_TRUE(MarkSeen());
  }
  EXPECT_FALSE(MarkSeen());
}

}  // namespace
}  // namespace kometora
