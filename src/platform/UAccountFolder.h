// The folder of the program's own data for this account alone, on this PC's
// disk, ending in "/": POSIX "$XDG_DATA_HOME/kometora/" (by default
// "~/.local/share/kometora/"), Windows "%LOCALAPPDATA%\Kometora\". Empty
// when the system cannot say.
#pragma once

#include <string>

namespace kometora {

std::string AccountDataFolder();

}  // namespace kometora
