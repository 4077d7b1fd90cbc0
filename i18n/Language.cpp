#include "i18n/Language.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace {

std::atomic<int> gChosen{-1}; // -1: not read yet

// "ja_JP.UTF-8@euro" → "ja"
std::string_view LanguagePart(std::string_view name)
{
    return name.substr(0, name.find_first_of("_.@-"));
}

} // namespace

TLanguage LanguageOfName(std::string_view name)
{
    const std::string_view language = LanguagePart(name);
    if (language.empty() || language == "ja" || language == "C" || language == "POSIX")
        return TLanguage::Japanese;
    return TLanguage::English;
}

TLanguage LanguageOfEnvironment(const TEnvironment& environment)
{
    auto value = [&](const char* name) -> std::string_view {
        const char* text = environment(name);
        return text ? text : "";
    };
    // LANGUAGE is a list ("de:en"); its first entry names the language wanted most.
    const std::string_view languages = value("LANGUAGE");
    if (const std::string_view first = languages.substr(0, languages.find(':')); !first.empty())
        return LanguageOfName(first);
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const std::string_view locale = value(name); !locale.empty())
            return LanguageOfName(locale);
    return TLanguage::Japanese;
}

TLanguage ProgramLanguage()
{
    int chosen = gChosen.load();
    if (chosen < 0) {
        chosen = int(LanguageOfEnvironment([](const char* name) { return std::getenv(name); }));
        gChosen.store(chosen);
    }
    return TLanguage(chosen);
}

void SetProgramLanguage(TLanguage language)
{
    gChosen.store(int(language));
}

const char* InLanguage(const char* japanese, const char* english)
{
    return ProgramLanguage() == TLanguage::English ? english : japanese;
}

std::string Filled(std::string_view pattern, std::initializer_list<std::string_view> values)
{
    std::string text;
    text.reserve(pattern.size());
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        const char c = pattern[at];
        const std::size_t number = at + 1 < pattern.size() ? std::size_t(pattern[at + 1] - '0') : 0;
        if (c == '%' && number >= 1 && number <= 9 && number <= values.size()) {
            text.append(values.begin()[number - 1]);
            ++at;
        } else {
            text.push_back(c);
        }
    }
    return text;
}

namespace {

// The reasons a user meets most, in Japanese: the C library gives them in English
// wherever its own Japanese catalogue is not installed or the locale is C.
const char* JapaneseReason(int error)
{
    switch (error) {
    case ENOENT:
        return "ファイルまたはフォルダーがありません";
    case EACCES:
        return "アクセスが許可されていません";
    case EROFS:
        return "読み取り専用のファイルシステムです";
    case ENOSPC:
        return "ディスクの空き容量がありません";
    case EISDIR:
        return "フォルダーです";
    case ENOTDIR:
        return "フォルダーではありません";
    case EEXIST:
        return "同じ名前のファイルがすでにあります";
    case EMFILE:
        return "開いているファイルが多すぎます";
    case EIO:
        return "入出力エラーです";
    default:
        return nullptr;
    }
}

} // namespace

std::string SystemReason(int error)
{
    if (ProgramLanguage() == TLanguage::Japanese)
        if (const char* reason = JapaneseReason(error))
            return reason;
    if (ProgramLanguage() == TLanguage::English) {
        if (const locale_t c = ::newlocale(LC_ALL_MASK, "C", locale_t(nullptr))) {
            std::string text = ::strerror_l(error, c);
            ::freelocale(c);
            return text;
        }
    }
    return std::strerror(error);
}
