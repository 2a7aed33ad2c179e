// Who this process is, as other machines that share a folder with it read
// it: the machine's name, the process's id, and whether a process of this
// machine has ended. POSIX (posix/UProcessInfo.cpp): gethostname, getpid,
// kill(pid, 0). Windows (win32/UProcessInfo.cpp): the computer's NetBIOS
// name, GetCurrentProcessId, OpenProcess.
#pragma once

#include <string>

namespace kometora {

// The machine's name as UTF-8; "localhost" when the system cannot say.
std::string MachineName();
// Which system's process ids ProcessId() gives: "Linux" or "Windows" (also
// under Wine, whose ids are not those of the Linux beneath).
const char* SystemName();
long long ProcessId();
// True only when the system says for certain that no process of this id
// runs on this machine.
bool ProcessEnded(long long APid);

}  // namespace kometora
