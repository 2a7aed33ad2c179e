// Discarding a test, as the result view and "Fortschritt" ask for it: the
// reason from a short list, and the note that names it afterwards. A
// discarded test stays in its files and can be restored.
#pragma once

#include <QString>

#include <chrono>
#include <optional>

#include "searchtest/USummaryFile.h"

class QWidget;

namespace kometora {

// "Test &verwerfen …" and "&Wiederherstellen": the button's caption.
QString DiscardCaption(bool ADiscarded);
// "unterbrochen".
QString DiscardReasonText(TDiscardReason AReason);
// "Verworfen – unterbrochen".
QString DiscardedNote(const TDiscard& AMark);

// The reason chosen from the list; nothing when the therapist cancels.
std::optional<TDiscardReason> AskDiscardReason(QWidget* AOwner);

// The mark of a test discarded at AWhen (in local time) for AReason.
TDiscard DiscardedAt(std::chrono::system_clock::time_point AWhen, TDiscardReason AReason);

}  // namespace kometora
