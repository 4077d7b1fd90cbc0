#include "gui/dialogs/Prompts.h"

#include "gui/support/DialogStacking.h"
#include "gui/support/Texts.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

QString& Title()
{
    static QString title;
    return title;
}

TMessageBoxHook& MessageBoxHook()
{
    static TMessageBoxHook hook;
    return hook;
}

QMessageBox::Icon IconOf(TMessageKind kind)
{
    switch (kind) {
    case TMessageKind::Error:
        return QMessageBox::Critical;
    case TMessageKind::Confirmation:
        return QMessageBox::Question;
    case TMessageKind::Plain:
        break;
    }
    return QMessageBox::NoIcon;
}

TModalResult ShowRealBox(const TMessageRequest& request)
{
    QMessageBox box(IconOf(request.Kind), request.Title, request.Text, QMessageBox::NoButton,
                    DialogOwner());
    if (!request.YesNo) {
        QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
        box.exec();
        return TModalResult::OK;
    }
    const auto textOr = [](const QString& text, const QString& standard) {
        return text.isEmpty() ? standard : text;
    };
    QPushButton* yes =
        box.addButton(textOr(request.YesText, QCoreApplication::translate("Prompts", "はい(&Y)")),
                      QMessageBox::YesRole);
    QPushButton* no =
        box.addButton(textOr(request.NoText, QCoreApplication::translate("Prompts", "いいえ(&N)")),
                      QMessageBox::NoRole);
    if (request.WithCancel)
        box.setEscapeButton(box.addButton(kCancel, QMessageBox::RejectRole));
    box.setDefaultButton(request.DefaultNo ? no : yes);
    if (request.DefaultNo)
        no->setFocus();
    box.exec();
    if (box.clickedButton() == yes)
        return TModalResult::Yes;
    if (box.clickedButton() == no)
        return TModalResult::No;
    return TModalResult::Cancel;
}

} // namespace

void SetMessageBoxHook(TMessageBoxHook hook)
{
    MessageBoxHook() = std::move(hook);
}

TModalResult ShowMessageBox(const TMessageRequest& request)
{
    if (MessageBoxHook())
        return MessageBoxHook()(request);
    return ShowRealBox(request);
}

bool ShowErrorUnless(const QString& Msg, bool Status)
{
    if (!Status)
        ShowMessageBox({TMessageKind::Error, kErrorCaption, Msg});
    return Status;
}

TModalResult ConfirmDefaultNo(const QString& Msg)
{
    return ShowMessageBox({TMessageKind::Confirmation, kConfirmCaption, Msg, true, true});
}

bool ConfirmDeclined(const QString& Msg, bool NoAsk, bool DefaultNo, bool Reverse)
{
    TModalResult answer = TModalResult::Yes;
    if (!NoAsk) {
        if (DefaultNo)
            answer = ConfirmDefaultNo(Msg);
        else
            answer =
                ShowMessageBox({TMessageKind::Confirmation, kConfirmCaption, Msg, true, false});
        if (Reverse)
            answer = answer == TModalResult::Yes ? TModalResult::No : TModalResult::Yes;
    }
    return answer == TModalResult::No || answer == TModalResult::Cancel;
}

void SetApplicationTitle(const QString& title)
{
    Title() = title;
}

QString ApplicationTitle()
{
    return Title();
}

void ShowPlainMessage(const QString& Msg)
{
    ShowMessageBox({TMessageKind::Plain, ApplicationTitle(), Msg});
}
