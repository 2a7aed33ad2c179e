// Qt's own texts (message-box buttons, standard dialogs) in German, whatever
// the system's locale.
#pragma once

class QCoreApplication;

namespace kometora {

// Installs Qt's German translations; false when they are not installed.
bool InstallGermanTranslations(QCoreApplication& AApp);

}  // namespace kometora
