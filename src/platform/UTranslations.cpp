/*
 * Sets German as the default locale and installs Qt's own German catalogue from Qt's translations
 * folder.
 */
#include "platform/UTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kometora {

bool InstallGermanTranslations(QCoreApplication& AApp) {
  // The locale stays German even when the catalogue fails to load.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  // Parented to the application, which owns it after a successful load; a failed load deletes it
  // at once.
  auto* translator = new QTranslator(&AApp);
  const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!translator->load(QStringLiteral("qtbase_de"), dir)) {
    delete translator;
    return false;
  }
  AApp.installTranslator(translator);
  return true;
}

}  // namespace kometora
