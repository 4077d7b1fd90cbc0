#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The program's questions that take an answer in words: a line of text, or one item of
// a list. Every one goes through AskForInput, so that a test can answer it through
// SetInputHook instead of a real modal dialog.

struct TInputRequest {
    QString Title;
    QString Label;
    QString Text{};      // the text the line starts with
    QStringList Items{}; // when not empty, the answer is one of these
};

using TInputHook = std::function<std::optional<QString>(const TInputRequest&)>;

// Installs a hook that answers every question instead of the user; an empty hook
// restores real dialogs.
void SetInputHook(TInputHook hook);

// Shows a modal dialog (or asks the hook); nothing when the user cancels.
std::optional<QString> AskForInput(const TInputRequest& request);
