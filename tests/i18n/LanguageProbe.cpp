// Prints the language Qt's reading of the environment gives and the one the Qt-free
// reading gives ("ja" or "en" each), for LanguageTest.
#include "i18n/Translation.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    auto name = [](TLanguage language) { return language == TLanguage::English ? "en" : "ja"; };
    std::printf("%s %s\n", name(SystemLanguage()), name(ProgramLanguage()));
    return 0;
}
