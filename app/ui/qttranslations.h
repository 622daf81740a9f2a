#pragma once

class QCoreApplication;

namespace ui {

// Installs Qt's own Chinese translations, so that the standard file, print and colour dialogs speak
// the language of the rest of the program. False when they are not installed; the dialogs then stay
// in English and everything else works as before.
bool installQtTranslations(QCoreApplication& application);

} // namespace ui
