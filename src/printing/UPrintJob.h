// One printed page through Qt's printing (the system's printers, CUPS on
// Linux, or a PDF file): the history and the search test print alike.
#pragma once

#include <QPageLayout>
#include <QString>

#include <functional>

class QPainter;
class QPrinter;
class QWidget;

namespace kometora {

// Draws one page on an already set-up printer (no dialog), job title
// ADocName. Throws std::runtime_error (German) when the job cannot be
// started or fails; a started job is aborted then, so nothing half-drawn
// reaches the printer. A printer set to a PDF file writes it through Qt's
// PDF writer: a file that could not be written whole is reported, and the
// file that was there stays.
void PrintPage(QPrinter& APrinter, QPageLayout::Orientation AOrientation,
               const QString& ADocName, const std::function<void(QPainter&)>& ADraw);

// Begins the next page of the job APainter draws; throws as PrintPage does
// when the device refuses.
void NewPage(QPainter& APainter);

// Lets the user choose the printer, then hands it to APrint; an error is
// shown in a box, never raised out of a Qt slot.
void PrintWithDialog(QWidget* AOwner, QPageLayout::Orientation AOrientation,
                     const std::function<void(QPrinter&)>& APrint);

}  // namespace kometora
