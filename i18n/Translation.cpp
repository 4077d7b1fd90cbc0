#include "i18n/Translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include <vector>

namespace {

// The catalogues installed last, removed when another language is installed.
std::vector<QPointer<QTranslator>>& Installed()
{
    static std::vector<QPointer<QTranslator>> translators;
    return translators;
}

void Load(QCoreApplication& app, const QLocale& locale, const QString& name, const QString& folder)
{
    auto* translator = new QTranslator(&app);
    if (translator->load(locale, name, QStringLiteral("_"), folder)) {
        QCoreApplication::installTranslator(translator);
        Installed().emplace_back(translator);
    } else {
        delete translator;
    }
}

} // namespace

TLanguage LanguageOfUiLanguages(const QStringList& uiLanguages)
{
    return uiLanguages.isEmpty() ? TLanguage::Japanese
                                 : LanguageOfName(uiLanguages.constFirst().toStdString());
}

TLanguage SystemLanguage()
{
    return LanguageOfUiLanguages(QLocale::system().uiLanguages());
}

void InstallLanguage(QCoreApplication& app, TLanguage language)
{
    for (const QPointer<QTranslator>& translator : Installed()) {
        if (translator) {
            QCoreApplication::removeTranslator(translator);
            delete translator.data();
        }
    }
    Installed().clear();
    SetProgramLanguage(language);
    if (language == TLanguage::English) {
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        QLocale::setDefault(english);
        Load(app, english, QStringLiteral("bannercut"), QStringLiteral(":/i18n"));
        return;
    }
    // Qt's own dialogs and buttons speak Japanese like the rest of the program.
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    QLocale::setDefault(japanese);
    Load(app, japanese, QStringLiteral("qtbase"),
         QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}
