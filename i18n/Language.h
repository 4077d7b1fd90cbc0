#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

// The language of the program's texts, chosen without Qt so that the launcher and the
// quick cut speak it too. Japanese is the program's own language: the texts are written
// in it, and it is kept wherever the desktop asks for no language at all.
enum class TLanguage { Japanese, English };

// The language for one locale name or one entry of LANGUAGE: Japanese for "ja", "ja_JP",
// "ja_JP.UTF-8"..., for "C", "POSIX" (with or without a code set, "C.UTF-8") and for
// nothing; English for every other language.
TLanguage LanguageOfName(std::string_view name);

// The language the environment asks for, read as gettext and Qt read it: the first
// entry of LANGUAGE, else the first of LC_ALL, LC_MESSAGES and LANG that is set.
using TEnvironment = std::function<const char*(const char* name)>;
TLanguage LanguageOfEnvironment(const TEnvironment& environment);

// The program's language: the environment's until SetProgramLanguage says otherwise
// (the windows' program sets the one Qt chose, which agrees).
TLanguage ProgramLanguage();
void SetProgramLanguage(TLanguage language);

// One text given in both languages, in the program's language.
const char* InLanguage(const char* japanese, const char* english);

// The pattern with %1 ... %9 replaced by the values, in one pass (a value's own "%1"
// stays as it is); a number with no value stays too.
std::string Filled(std::string_view pattern, std::initializer_list<std::string_view> values);

// The C library's text for an errno value. In English runs always the English text,
// so that an English message does not end in another language; in Japanese runs the
// common reasons (a missing file, no permission, a full disk ...) in Japanese, the rare
// ones as strerror gives them in the locale.
std::string SystemReason(int error);
