#include "platform/ui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace vantorel {

namespace {
// Qt reads an installed translator until it is removed: kept for the program's life.
std::unique_ptr<QTranslator> g_translator;
}  // namespace

bool InstallQtTranslations(const QLocale& locale) {
  RemoveQtTranslations();
  auto translator = std::make_unique<QTranslator>();
  // "qtbase" holds the texts of the widgets and dialogs the program uses.
  if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    return false;
  }
  if (!QCoreApplication::installTranslator(translator.get())) return false;
  g_translator = std::move(translator);
  return true;
}

void RemoveQtTranslations() {
  if (!g_translator) return;
  QCoreApplication::removeTranslator(g_translator.get());
  g_translator.reset();
}

}  // namespace vantorel
