// Helpers for the tests of the stores on POSIX: Python checks and running a
// piece of a test as an ordinary user; temporary folders and file reads
// come from temp_folder.h, which every system has.
#pragma once

#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "temp_folder.h"

namespace kometora::test {

inline bool IsRoot() { return ::geteuid() == 0; }

// Runs a Python 3 script with arguments; returns its exit code and fills
// AOutput with what it printed.
inline int RunPython(const std::string& AScript, const std::string& AArgs,
                     std::string& AOutput) {
  TTempFolder folder;
  const std::string script = folder.Path() + "check.py";
  WriteFile(script, AScript);
  FILE* pipe = ::popen(("python3 " + script + " " + AArgs + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return -1;
  char buffer[4096];
  AOutput.clear();
  while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) AOutput.append(buffer, got);
  const int status = ::pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Root may write any file, so the refusals that users meet are shown by a
// child process that runs as "nobody". Without root the step runs here.
// Returns the step's answer.
inline bool AsOrdinaryUser(const std::function<bool()>& AStep) {
  if (!IsRoot()) return AStep();
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) return false;
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) ::_exit(2);
    ::_exit(AStep() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Quotes a path for a shell command line.
inline std::string Quoted(const std::string& AText) {
  std::string quoted = "'";
  for (const char c : AText) quoted += (c == '\'') ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace kometora::test
