#include "platform/URunningMark.h"

#include <windows.h>
// after windows.h, which it builds on
#include <sddl.h>

#include "platform/win32/UInstallerShared.h"

namespace kometora {

namespace {

// Every user may open the mutex: a copy started by a second account then
// holds the same one, and it stays while any copy runs.
const wchar_t* const MutexAccess = L"D:(A;;GA;;;SY)(A;;GA;;;BA)(A;;GA;;;BU)";

HANDLE CreateSharedMutex() {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  ::ConvertStringSecurityDescriptorToSecurityDescriptorW(MutexAccess, SDDL_REVISION_1,
                                                         &descriptor, nullptr);
  SECURITY_ATTRIBUTES attributes{sizeof(SECURITY_ATTRIBUTES), descriptor, FALSE};
  HANDLE mutex = ::CreateMutexW(descriptor ? &attributes : nullptr, FALSE, RunningMutexName);
  ::LocalFree(descriptor);
  return mutex;
}

}  // namespace

TRunningMark::TRunningMark() : FHandle(reinterpret_cast<std::intptr_t>(CreateSharedMutex())) {}

TRunningMark::~TRunningMark() {
  if (FHandle != 0) ::CloseHandle(reinterpret_cast<HANDLE>(FHandle));
}

}  // namespace kometora
