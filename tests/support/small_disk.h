// A disk that runs full: a small tmpfs that a child process mounts in a
// mount namespace of its own, so nothing outside the test sees it. Root
// gets a private mount namespace; any other user one inside a user
// namespace of its own, where the system allows those. Where neither can
// be had, root mounts the tmpfs where everybody sees it, for the step's
// time only. POSIX.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

namespace kometora::test {

// What RunOnSmallDisk returns when this machine cannot mount one.
inline constexpr int NoSmallDisk = 77;
inline constexpr const char* SmallDiskOptions = "size=64k";

namespace small_disk_detail {

inline bool WriteProcFile(const char* AName, const std::string& AText) {
  const int file = ::open(AName, O_WRONLY);
  const bool written = file >= 0 && ::write(file, AText.data(), AText.size()) ==
                                        static_cast<ssize_t>(AText.size());
  if (file >= 0) ::close(file);
  return written;
}

// A user namespace in which this process is root, with a mount namespace
// it owns: enough to mount a tmpfs without being root outside.
inline bool OwnUserNamespace() {
  const std::string uid = std::to_string(::geteuid());
  const std::string gid = std::to_string(::getegid());
  return ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 &&
         WriteProcFile("/proc/self/setgroups", "deny") &&
         WriteProcFile("/proc/self/uid_map", "0 " + uid + " 1") &&
         WriteProcFile("/proc/self/gid_map", "0 " + gid + " 1");
}

inline bool MountPrivately(const std::string& AMount) {
  if (::unshare(CLONE_NEWNS) != 0 && !OwnUserNamespace()) {
    std::fprintf(stderr, "no mount namespace of its own: %s\n", std::strerror(errno));
    return false;
  }
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      ::mount("tmpfs", AMount.c_str(), "tmpfs", 0, SmallDiskOptions) != 0) {
    std::fprintf(stderr, "no tmpfs in its own mount namespace: %s\n", std::strerror(errno));
    return false;
  }
  return true;
}

// AStep's exit code in a child, or -1 when the child did not exit.
inline int InChild(const std::function<int()>& AStep) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(AStep());
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace small_disk_detail

// Runs AStep in a child with a 64 KiB tmpfs at AMount (an existing, empty
// folder); the step's exit code, NoSmallDisk, or -1 when the child did not
// exit. Why no disk could be mounted is written to standard error.
inline int RunOnSmallDisk(const std::string& AMount, const std::function<int()>& AStep) {
  using namespace small_disk_detail;
  const int inNamespace =
      InChild([&] { return MountPrivately(AMount) ? AStep() : NoSmallDisk; });
  if (inNamespace != NoSmallDisk || ::geteuid() != 0) return inNamespace;
  if (::mount("tmpfs", AMount.c_str(), "tmpfs", 0, SmallDiskOptions) != 0) {
    std::fprintf(stderr, "no tmpfs mounted as root: %s\n", std::strerror(errno));
    return NoSmallDisk;
  }
  const int shared = InChild(AStep);
  ::umount2(AMount.c_str(), MNT_DETACH);
  return shared;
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
