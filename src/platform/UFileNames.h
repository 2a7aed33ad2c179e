// Which file names the system keeps as they are. POSIX file systems take any
// name without "/" of up to 255 bytes. Windows refuses or changes more: it
// drops a trailing dot or space, opens a device for CON, PRN, AUX, NUL,
// COM1-9 and LPT1-9 (with any extension), refuses control characters, and
// many programs cannot open a path of more than 259 UTF-16 units. The rules
// are plain values so that both can be checked on either system.
#pragma once

#include <cstddef>

namespace kometora {

enum class TFileNameRules { fnPosix, fnWindows };

// The rules of the system this program runs on.
TFileNameRules SystemFileNameRules();

// The longest file name in UTF-8 bytes that both systems take.
inline constexpr std::size_t FileNameMaxBytes = 255;
// The longest full path in UTF-16 units that Windows programs open (MAX_PATH
// less its terminating zero).
inline constexpr std::size_t WindowsPathMaxUnits = 259;

}  // namespace kometora
