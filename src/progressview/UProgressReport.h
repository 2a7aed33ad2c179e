// The course as a printed report: two A4 pages in portrait through the
// program's printing (UPrintJob.h), the tests on the first, the training on
// the second, each with the patient, the period and the date printed.
#pragma once

#include <QString>

#include "progressview/UProgressPage.h"

class QPrinter;

namespace kometora {

class TSymbolImages;

// "Kometora - Fortschritt von <player>": the job's title.
QString ProgressJobTitle(const QString& APlayer);

// Throws std::runtime_error (German) when the job fails, as PrintPage.
void PrintProgressReport(QPrinter& APrinter, const TProgressPageData& AData,
                         const TSymbolImages& AImages);

}  // namespace kometora
