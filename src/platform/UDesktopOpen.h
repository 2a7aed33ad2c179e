// Opening a file with the program the desktop registered for its type. On
// Linux (posix/UDesktopOpen.cpp) the desktop is asked through xdg-utils (the
// freedesktop.org rules of default applications) and the file is handed
// over by Qt (xdg-open); on Windows (win32/UDesktopOpen.cpp) the shell opens
// it (ShellExecuteW, verb "open").
#pragma once

#include <string>

namespace kometora {

// Hands AFile to the desktop's program for its type. False when the desktop
// has no program for it (neither for CSV text nor for the type the desktop
// sees in the file) or when the hand-over fails. Where the desktop cannot be
// asked, only the hand-over decides.
bool OpenWithDesktop(const std::string& AFile);

}  // namespace kometora
