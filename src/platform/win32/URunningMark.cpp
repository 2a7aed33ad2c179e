#include "platform/URunningMark.h"

#include <windows.h>
// after windows.h, which it builds on
#include <sddl.h>

#include "platform/win32/UInstallerShared.h"

namespace kometora {

namespace {

// Users may only wait on the mutex (SYNCHRONIZE): a copy started by a
// second account opens the same one with that right and holds it, so that
// it stays while any copy runs, but no user can change its rights to keep
// the installer from seeing it.
const wchar_t* const MutexAccess = L"D:(A;;GA;;;SY)(A;;GA;;;BA)(A;;0x100000;;;BU)";

HANDLE CreateSharedMutex() {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  ::ConvertStringSecurityDescriptorToSecurityDescriptorW(MutexAccess, SDDL_REVISION_1,
                                                         &descriptor, nullptr);
  SECURITY_ATTRIBUTES attributes{sizeof(SECURITY_ATTRIBUTES), descriptor, FALSE};
  HANDLE mutex = ::CreateMutexExW(descriptor ? &attributes : nullptr, RunningMutexName, 0,
                                  SYNCHRONIZE);
  ::LocalFree(descriptor);
  return mutex;
}

}  // namespace

TRunningMark::TRunningMark() : FHandle(reinterpret_cast<std::intptr_t>(CreateSharedMutex())) {}

TRunningMark::~TRunningMark() {
  if (FHandle != 0) ::CloseHandle(reinterpret_cast<HANDLE>(FHandle));
}

}  // namespace kometora
