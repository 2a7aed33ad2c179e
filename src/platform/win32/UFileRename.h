// Renaming a file over another on Windows. Where the system offers it
// (Windows 10 1709 and later, on NTFS) the rename has POSIX semantics: it
// replaces a file that others hold open with delete sharing, as a scanner
// does, and they keep reading the old content. Elsewhere MoveFileExW does it.
#pragma once

#include <string>

namespace kometora {

// Renames AFrom to ATo, replacing ATo; a refusal because one of them is
// held open is tried again (RetryWhileHeld). False with errno set.
bool RenameReplacing(const std::string& AFrom, const std::string& ATo);

}  // namespace kometora
