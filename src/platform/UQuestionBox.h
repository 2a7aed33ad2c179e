// The program's question box: "Ja" or "Nein", with "Nein" the answer of
// Enter, so that only a deliberate "Ja" deletes, cancels or ends anything.
// The text is shown as it is written, never read as markup (a player's
// name may hold any sign).
#pragma once

#include <QString>

class QWidget;

namespace kometora {

// True for "Ja".
bool AskNoByDefault(QWidget* AOwner, const QString& AText);

}  // namespace kometora
