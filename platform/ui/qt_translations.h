#pragma once
// Qt's own texts (the standard buttons of message boxes, the file and colour dialogs) in the
// language of the user's desktop, as every Qt program shows them. Our own texts come from the
// language files; these come from the distribution's Qt translations.
#include <QLocale>

namespace vantorel {

// Loads Qt's translations for `locale` and installs them in the running application, in place
// of any installed earlier. False when Qt has none for that language (English needs none): Qt
// then keeps its built-in English.
bool InstallQtTranslations(const QLocale& locale = QLocale::system());

// Takes them out again.
void RemoveQtTranslations();

}  // namespace vantorel
