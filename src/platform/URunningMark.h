// A mark that the program runs, held for as long as the object lives, so
// that an installer can wait for the program to end before it replaces it.
// Windows (win32/URunningMark.cpp): a named mutex in the Global namespace,
// seen from every session of the machine. POSIX (posix/URunningMark.cpp):
// nothing; the package manager replaces files that are in use.
#pragma once

#include <cstdint>

namespace kometora {

class TRunningMark {
 public:
  TRunningMark();
  ~TRunningMark();
  TRunningMark(const TRunningMark&) = delete;
  TRunningMark& operator=(const TRunningMark&) = delete;
  // True when the mark is held (always false on POSIX).
  bool Held() const { return FHandle != 0; }

 private:
  std::intptr_t FHandle = 0;
};

}  // namespace kometora
