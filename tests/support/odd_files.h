// What users of a shared data folder put in place of a data file: a folder,
// a named pipe, a link to a file outside, a dangling link, a file the user
// may not read, a file the user may neither read nor write. POSIX only.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "temp_folder.h"

namespace kometora::test {

enum class TOdd { odFolder, odPipe, odLinkOutside, odDanglingLink, odUnreadable, odNoAccess };

inline constexpr TOdd AllOdd[] = {TOdd::odFolder,       TOdd::odPipe,
                                  TOdd::odLinkOutside,  TOdd::odDanglingLink,
                                  TOdd::odUnreadable,   TOdd::odNoAccess};

inline const char* Name(TOdd AOdd) {
  static const char* const names[] = {"folder",        "named pipe",      "link outside",
                                      "dangling link", "unreadable file", "file without access"};
  return names[static_cast<int>(AOdd)];
}

// The file's mode bars this account only when it is not root.
inline bool ModeMatters(TOdd AOdd) {
  return AOdd == TOdd::odUnreadable || AOdd == TOdd::odNoAccess;
}

// Puts the odd thing at APath; the links lead to AOutside (which the
// dangling one misses by ".fehlt"); the files hold AContent.
inline void MakeOdd(const std::string& APath, TOdd AOdd, const std::string& AContent,
                    const std::string& AOutside) {
  namespace fs = std::filesystem;
  switch (AOdd) {
    case TOdd::odFolder: fs::create_directory(APath); break;
    case TOdd::odPipe: ASSERT_EQ(::mkfifo(APath.c_str(), 0666), 0); break;
    case TOdd::odLinkOutside: fs::create_symlink(AOutside, APath); break;
    case TOdd::odDanglingLink: fs::create_symlink(AOutside + ".fehlt", APath); break;
    case TOdd::odUnreadable:
      WriteFile(APath, AContent);
      ::chmod(APath.c_str(), 0222);
      break;
    case TOdd::odNoAccess:
      WriteFile(APath, AContent);
      ::chmod(APath.c_str(), 0000);
      break;
  }
}

}  // namespace kometora::test
