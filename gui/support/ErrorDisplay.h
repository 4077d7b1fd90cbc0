#pragma once

#include <QApplication>
#include <QString>
#include <exception>
#include <type_traits>
#include <utility>

// The application's default error display: a failure that escapes a command or an
// event handler is shown in a modal error box with its message, and the program goes
// on in the state it reached. No exception ever crosses Qt's event loop.

void ShowDefaultError(const QString& message);

// Shows the exception currently being handled; call only inside a catch block.
void ShowCurrentException();

// Runs f, showing any exception it throws instead of letting it through.
template <class F> void Guarded(F&& f)
{
    try {
        std::forward<F>(f)();
    } catch (...) {
        ShowCurrentException();
    }
}

// Wraps a slot so that its exceptions reach the error display. The slot takes the
// signal's arguments, or none when it does not need them.
template <class F> auto GuardedSlot(F f)
{
    return [f = std::move(f)](auto&&... args) {
        Guarded([&] {
            if constexpr (std::is_invocable_v<const F&, decltype(args)...>)
                f(args...);
            else
                f();
        });
    };
}

// The application object: its notify() is the last line of defence for event handlers
// that are not wrapped themselves.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
