#include "UDataFolder.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "UFileUtil.h"
#include "UProgramFolder.h"
#include "UUserManager.h"

namespace kometora {

namespace fs = std::filesystem;

namespace {

// Copies made like files of our own (created with the folder's default
// rights, not the old file's mode), so the others can write them too.
bool CopyFileNoOverwrite(const std::string& ASource, const std::string& ATarget) {
  const auto bytes = ReadWholeFile(ASource, TLinks::lkFollow);  // the old folder is not shared
  if (!bytes) return false;
  const int fd = ::open(ATarget.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const bool ok = WriteAll(fd, bytes->data(), bytes->size()) && ::fsync(fd) == 0;
  if (::close(fd) != 0 || !ok) {
    ::unlink(ATarget.c_str());
    return false;
  }
  return true;
}

// Everything in the folder that is not itself a folder, sorted by name.
std::vector<fs::path> FilesIn(const fs::path& AFolder) {
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(AFolder)) {
    std::error_code error;
    if (!entry.is_directory(error)) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

bool MigrateProtocols(const std::string& ADataFolder, const std::string& AOldFolder) {
  const fs::path oldProtocols = AOldFolder + "Protokolle";
  std::error_code error;
  if (!fs::is_directory(oldProtocols, error)) return true;
  const std::string newProtocols = ADataFolder + "Protokolle/";
  fs::create_directories(newProtocols, error);
  if (error) return false;
  for (const fs::path& file : FilesIn(oldProtocols)) {
    const std::string target = newProtocols + file.filename().string();
    if (fs::exists(fs::symlink_status(target, error))) continue;
    if (!CopyFileNoOverwrite(file.string(), target)) return false;
  }
  return true;
}

bool CreateDataFolder(const std::string& AFolder, const std::string& AOldFolder) {
  std::error_code error;
  fs::create_directories(AFolder, error);
  if (error || !FolderExists(AFolder)) return false;
  SetDataFolderAccess(AFolder.substr(0, AFolder.size() - 1));
  MigrateFromProgramFolder(AFolder, AOldFolder);
  return true;
}

}  // namespace

void SetDataFolderAccess(const std::string& AFolder) {
  if (const group* users = ::getgrnam("users"))
    if (::chown(AFolder.c_str(), static_cast<uid_t>(-1), users->gr_gid) != 0) {
      // not allowed to hand the folder to the group: it keeps ours
    }
  ::chmod(AFolder.c_str(), 02775);
  if (acl_t acl = ::acl_from_text("u::rwx,g::rwx,o::r-x")) {
    ::acl_set_file(AFolder.c_str(), ACL_TYPE_DEFAULT, acl);
    ::acl_free(acl);
  }
}

void MigrateFromProgramFolder(const std::string& ADataFolder, const std::string& AOldFolder) {
  try {
    std::error_code error;
    const std::string oldIni = AOldFolder + "users.ini";
    const std::string newIni = ADataFolder + "users.ini";
    if (fs::exists(oldIni, error) && !fs::exists(fs::symlink_status(newIni, error)) &&
        !CopyFileNoOverwrite(oldIni, newIni))
      return;
    MigrateProtocols(ADataFolder, AOldFolder);
  } catch (...) {
    // what was copied stays; the program goes on with it
  }
}

bool FolderWritable(const std::string& AFolder) {
  return ::access(AFolder.c_str(), W_OK | X_OK) == 0;
}

std::string DecideDataFolder(const std::string& ACommonBase, const std::string& AExeFolder) {
  const std::string exeFolder = WithDelimiter(AExeFolder);
  if (ACommonBase.empty()) return exeFolder;
  const std::string common = WithDelimiter(ACommonBase) + "Velmora/Kometora/";
  if (!FolderExists(common) && !CreateDataFolder(common, exeFolder)) return exeFolder;
  // An account outside the folder's group writes beside the executable when
  // it can; when it cannot write there either, the shared folder is kept.
  if (!FolderWritable(common) && FolderWritable(exeFolder)) return exeFolder;
  return common;
}

}  // namespace kometora
