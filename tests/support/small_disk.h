// A disk that runs full: a small tmpfs mounted in a private mount namespace
// of a child process, so nothing outside the test sees it. POSIX, and only
// root may mount.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace kometora::test {

// What RunOnSmallDisk returns when this machine cannot mount one.
inline constexpr int NoSmallDisk = 77;

// Runs AStep in a child with a 64 KiB tmpfs at AMount (an existing folder);
// the step's exit code, NoSmallDisk, or -1 when the child did not exit.
inline int RunOnSmallDisk(const std::string& AMount, const std::function<int()>& AStep) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", AMount.c_str(), "tmpfs", 0, "size=64k") != 0)
      ::_exit(NoSmallDisk);
    ::_exit(AStep());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Fills the disk of AFolder with the file AFiller until no page is left.
inline void FillDisk(const std::string& AFiller) {
  const int filler = ::open(AFiller.c_str(), O_WRONLY | O_CREAT, 0600);
  const std::string page(4096, 'f');
  while (::write(filler, page.data(), page.size()) > 0) {
  }
  ::close(filler);
}

}  // namespace kometora::test
