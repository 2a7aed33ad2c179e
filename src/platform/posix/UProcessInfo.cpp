/*
 * Reports the host name, system name and own process id, and whether a given process has ended.
 */
#include "platform/UProcessInfo.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace kometora {

std::string MachineName() {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "localhost";
  return name;
}

const char* SystemName() { return "Linux"; }

long long ProcessId() { return ::getpid(); }

bool ProcessEnded(long long APid) {
  // Signal 0 only probes the process, and only ESRCH counts as ended.
  return APid > 0 && ::kill(static_cast<pid_t>(APid), 0) != 0 && errno == ESRCH;
}

}  // namespace kometora
