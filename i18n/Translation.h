#pragma once

#include "i18n/Language.h"

#include <QStringList>

class QCoreApplication;

// The language Qt's reading of the desktop asks for: the first of
// QLocale::system().uiLanguages() (LANGUAGE, else LC_ALL, LC_MESSAGES, LANG). Japanese
// where none is named or it is the C locale, English for every other language.
TLanguage LanguageOfUiLanguages(const QStringList& uiLanguages);
TLanguage SystemLanguage();

// Makes the program speak the language: the program's English catalogue (compiled in)
// for English, Qt's own catalogue (qtbase_ja from Qt's translations folder) for
// Japanese, the default locale to match, and the Qt-free texts the same. Called again,
// it replaces the catalogues it installed before.
void InstallLanguage(QCoreApplication& app, TLanguage language);
