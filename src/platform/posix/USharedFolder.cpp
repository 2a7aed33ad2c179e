// The shared data folder on Linux: /var/lib/, handed to the group "users".
#include "platform/USharedFolder.h"

#include <grp.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace kometora {

std::string CommonDataFolder() { return "/var/lib/"; }

std::string MachineSettingFile() { return "/etc/kometora.conf"; }

namespace {

// Group "users", set-group-id, mode 2775 and a default ACL that keeps new
// files and folders writable for the group.
void SetSharedFolderAccess(const std::string& AFolder) {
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

}  // namespace

// POSIX makes a folder without rights of its own and sets them after: a
// crash in between leaves a folder that the next start takes unchanged.
bool CreateSharedFolder(const std::string& AFolder) {
  std::error_code error;
  std::filesystem::create_directories(AFolder, error);
  if (error || !std::filesystem::is_directory(AFolder, error)) return false;
  SetSharedFolderAccess(AFolder);
  return true;
}

bool FolderWritable(const std::string& AFolder) {
  return ::access(AFolder.c_str(), W_OK | X_OK) == 0;
}

// A link or other odd entry in place of a file is replaced, never written
// through: the folder's rights decide about it.
bool EntryChangeable(const std::string& APath) {
  struct stat entry {};
  if (::lstat(APath.c_str(), &entry) != 0) return errno == ENOENT;
  if (S_ISDIR(entry.st_mode)) return ::access(APath.c_str(), W_OK | X_OK) == 0;
  return !S_ISREG(entry.st_mode) || ::access(APath.c_str(), W_OK) == 0;
}

std::string SharedFolderAdvice() {
  return "Bitte lassen Sie das Benutzerkonto in die Gruppe \"users\" aufnehmen.";
}

}  // namespace kometora
