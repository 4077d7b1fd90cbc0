#pragma once

#include <QString>
#include <functional>

// The program's message boxes. Every box goes through ShowMessageBox, so that a test
// can answer it through SetMessageBoxHook instead of a real modal box.

enum class TMessageKind { Error, Confirmation, Plain };

enum class TModalResult { OK, Yes, No, Cancel };

struct TMessageRequest {
    TMessageKind Kind = TMessageKind::Plain;
    QString Title;
    QString Text;
    bool YesNo = false;     // "はい(&Y)" and "いいえ(&N)" instead of one "OK"
    bool DefaultNo = false; // the No button has the focus
    // With YesNo: texts in place of "はい(&Y)" and "いいえ(&N)" where not empty, and a
    // third button "キャンセル" that answers Cancel.
    QString YesText{};
    QString NoText{};
    bool WithCancel = false;
};

using TMessageBoxHook = std::function<TModalResult(const TMessageRequest&)>;

// Installs a hook that answers every box instead of the user; an empty hook restores real boxes.
void SetMessageBoxHook(TMessageBoxHook hook);

// Shows a modal box (or asks the hook). A box closed by its close button answers Cancel.
TModalResult ShowMessageBox(const TMessageRequest& request);

// Shows Msg in an error box when Status is false; returns Status unchanged.
bool ShowErrorUnless(const QString& Msg, bool Status);

// True when the user declined: answered No or closed the box. With NoAsk nothing is
// shown and the answer is Yes; Reverse swaps Yes and the rest.
bool ConfirmDeclined(const QString& Msg, bool NoAsk = false, bool DefaultNo = false,
                     bool Reverse = false);

// The confirmation box with the No button focused, so that Enter answers No.
TModalResult ConfirmDefaultNo(const QString& Msg);

// The application title: the caption of plain boxes and of the error display.
// (Kept apart from QGuiApplication::applicationDisplayName, which X11 appends to captions.)
void SetApplicationTitle(const QString& title);
QString ApplicationTitle();

// A plain box (no icon, one OK button) titled with the application title.
void ShowPlainMessage(const QString& Msg);
