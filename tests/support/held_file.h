// A file held the way a spreadsheet program holds an open document, for
// as long as the object lives. POSIX (posix/held_file.cpp): an exclusive
// flock() on a descriptor of its own. Windows (win32/held_file.cpp): a handle
// that shares the file for reading only, as Excel opens it; Windows checks
// sharing per handle, so a second open in this process meets it exactly
// as it would meet Excel's. And symbolic links, which the tests put in
// place of data files.
#pragma once

#include <cstdint>
#include <string>

namespace kometora::test {

class THeldFile {
 public:
  explicit THeldFile(const std::string& AFileName);
  ~THeldFile();
  THeldFile(const THeldFile&) = delete;
  THeldFile& operator=(const THeldFile&) = delete;
  bool Held() const { return FHandle != -1; }

 private:
  std::intptr_t FHandle = -1;
};

// Makes ALink a symbolic link to ATarget (a folder when AFolder). False when
// the system or the account cannot (MinGW's std::filesystem has none).
bool MakeSymbolicLink(const std::string& ATarget, const std::string& ALink, bool AFolder);

}  // namespace kometora::test
