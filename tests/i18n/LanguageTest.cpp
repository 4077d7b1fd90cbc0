// The choice of language without Qt, and that Qt's reading of the same environment
// (the program's choice) agrees with it.
#include "i18n/Language.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <string>

namespace {

struct TEnvironmentCase {
    const char* Name;
    std::map<std::string, std::string> Variables;
    TLanguage Want;
};

const TEnvironmentCase kEnvironments[] = {
    {"Nothing", {}, TLanguage::Japanese},
    {"CLocale", {{"LANG", "C"}}, TLanguage::Japanese},
    {"CUtf8", {{"LANG", "C.UTF-8"}}, TLanguage::Japanese},
    {"Posix", {{"LC_ALL", "POSIX"}}, TLanguage::Japanese},
    {"Japanese", {{"LANG", "ja_JP.UTF-8"}}, TLanguage::Japanese},
    {"JapaneseEuc", {{"LANG", "ja_JP.eucJP"}}, TLanguage::Japanese},
    {"English", {{"LANG", "en_US.UTF-8"}}, TLanguage::English},
    {"BritishEnglish", {{"LANG", "en_GB.UTF-8"}}, TLanguage::English},
    {"German", {{"LANG", "de_DE.UTF-8"}}, TLanguage::English},
    {"GermanWithModifier", {{"LANG", "de_DE.UTF-8@euro"}}, TLanguage::English},
    {"Chinese", {{"LANG", "zh_CN.UTF-8"}}, TLanguage::English},
    // LC_ALL over LC_MESSAGES over LANG.
    {"LcAllOverLang", {{"LC_ALL", "en_US.UTF-8"}, {"LANG", "ja_JP.UTF-8"}}, TLanguage::English},
    {"LcAllCOverLang", {{"LC_ALL", "C"}, {"LANG", "de_DE.UTF-8"}}, TLanguage::Japanese},
    {"MessagesOverLang",
     {{"LC_MESSAGES", "ja_JP.UTF-8"}, {"LANG", "en_US.UTF-8"}},
     TLanguage::Japanese},
    {"LcAllOverMessages",
     {{"LC_ALL", "de_DE.UTF-8"}, {"LC_MESSAGES", "ja_JP.UTF-8"}},
     TLanguage::English},
    // LANGUAGE first, its first entry.
    {"LanguageOverLang", {{"LANGUAGE", "ja"}, {"LANG", "en_US.UTF-8"}}, TLanguage::Japanese},
    {"LanguageListFirst", {{"LANGUAGE", "de:ja"}, {"LANG", "ja_JP.UTF-8"}}, TLanguage::English},
    {"LanguageJapaneseFirst", {{"LANGUAGE", "ja_JP:en"}}, TLanguage::Japanese},
    {"LanguageOverCLang", {{"LANGUAGE", "en_US"}, {"LANG", "C.UTF-8"}}, TLanguage::English},
    {"EmptyLanguage", {{"LANGUAGE", ""}, {"LANG", "en_US.UTF-8"}}, TLanguage::English},
    {"EmptyLcAll", {{"LC_ALL", ""}, {"LANG", "de_DE.UTF-8"}}, TLanguage::English},
};

TLanguage ChoiceOf(const TEnvironmentCase& c)
{
    return LanguageOfEnvironment([&](const char* name) -> const char* {
        const auto found = c.Variables.find(name);
        return found == c.Variables.end() ? nullptr : found->second.c_str();
    });
}

} // namespace

TEST(Language, ChosenFromTheEnvironmentAsGettextReadsIt)
{
    for (const TEnvironmentCase& c : kEnvironments)
        EXPECT_EQ(ChoiceOf(c), c.Want) << c.Name;
}

// The program chooses through Qt (QLocale::system().uiLanguages()), the launcher
// without Qt: for every environment of the table they agree. Qt reads the environment
// once per process, so each case runs the probe afresh.
TEST(Language, QtChoosesTheSame)
{
    for (const TEnvironmentCase& c : kEnvironments) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
            environment.remove(QString::fromLatin1(name));
        for (const auto& [name, value] : c.Variables)
            environment.insert(QString::fromStdString(name), QString::fromStdString(value));
        QProcess probe;
        probe.setProcessEnvironment(environment);
        probe.start(QStringLiteral(LANGUAGE_PROBE), {});
        ASSERT_TRUE(probe.waitForFinished(30000)) << c.Name;
        const QString shown = QString::fromLatin1(probe.readAllStandardOutput()).trimmed();
        const QString want =
            c.Want == TLanguage::English ? QStringLiteral("en en") : QStringLiteral("ja ja");
        EXPECT_EQ(shown.toStdString(), want.toStdString()) << c.Name;
    }
}

TEST(Language, TextsInTheProgramsLanguage)
{
    const TLanguage before = ProgramLanguage();
    SetProgramLanguage(TLanguage::English);
    EXPECT_STREQ(InLanguage("日本語", "English"), "English");
    SetProgramLanguage(TLanguage::Japanese);
    EXPECT_STREQ(InLanguage("日本語", "English"), "日本語");
    SetProgramLanguage(before);
}

TEST(Language, FilledPatterns)
{
    const struct {
        const char* Pattern;
        std::initializer_list<std::string_view> Values;
        const char* Want;
    } cases[] = {
        {"ファイル \"%1\" を開けません。%2",
         {"/a b", "No such file"},
         "ファイル \"/a b\" を開けません。No such file"},
        {"%2 of %1", {"x", "y"}, "y of x"},
        {"%1", {"%2"}, "%2"},    // a value's own number stays
        {"%3 %", {"a"}, "%3 %"}, // a number with no value, a lone % at the end
        {"100%", {}, "100%"},
        {"%1%", {"50"}, "50%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Filled(c.Pattern, c.Values), c.Want) << c.Pattern;
}

// An English run gives the C library's English reason, not one of the locale's language;
// a Japanese run the common reasons in Japanese, whatever the locale (C included).
TEST(Language, SystemReasonInTheProgramsLanguage)
{
    const TLanguage before = ProgramLanguage();
    const struct {
        int Error;
        const char* Japanese;
        const char* English;
    } cases[] = {
        {ENOENT, "ファイルまたはフォルダーがありません", "No such file or directory"},
        {EACCES, "アクセスが許可されていません", "Permission denied"},
        {EROFS, "読み取り専用のファイルシステムです", "Read-only file system"},
        {ENOSPC, "ディスクの空き容量がありません", "No space left on device"},
        {EISDIR, "フォルダーです", "Is a directory"},
        {ENOTDIR, "フォルダーではありません", "Not a directory"},
        {EEXIST, "同じ名前のファイルがすでにあります", "File exists"},
        {EMFILE, "開いているファイルが多すぎます", "Too many open files"},
        {EIO, "入出力エラーです", "Input/output error"},
    };
    for (const auto& c : cases) {
        SetProgramLanguage(TLanguage::English);
        EXPECT_EQ(SystemReason(c.Error), c.English);
        SetProgramLanguage(TLanguage::Japanese);
        EXPECT_EQ(SystemReason(c.Error), c.Japanese) << c.English;
    }
    SetProgramLanguage(before);
}
