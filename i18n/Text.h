#pragma once

#include <QCoreApplication>
#include <QString>

#include <utility>

// A text of the program's catalogue kept as its context and Japanese source, and
// translated each time it is shown, so in the language installed by then (a QString
// made at start-up would keep the source). Define one as
//   inline constexpr TText kName{"Context", QT_TRANSLATE_NOOP("Context", "日本語")};
// so that lupdate finds it.
struct TText {
    const char* Context;
    const char* Source;

    QString Text() const { return QCoreApplication::translate(Context, Source); }
    operator QString() const { return Text(); }
    template <typename... TArgs> QString arg(TArgs&&... args) const
    {
        return Text().arg(std::forward<TArgs>(args)...);
    }
};
