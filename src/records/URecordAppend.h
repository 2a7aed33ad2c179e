// Appending a line to a stored file of the data folder, under the lock that
// every copy of the program honours, with the pending file beside it for a
// line that cannot be appended at the time.
#pragma once

#include <string>

namespace kometora {

// Whether a spreadsheet program has AFile open and would later save its
// copy over the file (LibreOffice leaves its lock file beside it).
bool HeldBySpreadsheet(const std::string& AFile);

// rpOnce: ALine may have been stored before (a kept run moved again after a
// crash between storing it and taking it off the queue), and is not added
// again when AFile or its pending file holds it.
enum class TRepeat { rpAppend, rpOnce };

// Appends ALine (ending in CR LF) to AFile, made with a byte order mark and
// AHeader when new, or keeps it in the pending file (PendingFile) when AFile
// cannot be written; earlier pending lines go first. Only under the lock of
// AFile's folder (TShareLock), which other copies of the program honour:
// when it cannot be had, nothing is written. Never raises; false when the
// line could be stored in neither, or not under the lock.
bool AppendLineOrPending(const std::string& AFile, const std::string& AHeader,
                         const std::string& ALine, TRepeat ARepeat = TRepeat::rpAppend) noexcept;

}  // namespace kometora
