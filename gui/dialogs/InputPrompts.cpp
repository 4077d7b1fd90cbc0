#include "gui/dialogs/InputPrompts.h"

#include "gui/support/DialogStacking.h"

#include <QApplication>
#include <QInputDialog>

namespace {

TInputHook& InputHook()
{
    static TInputHook hook;
    return hook;
}

} // namespace

void SetInputHook(TInputHook hook)
{
    InputHook() = std::move(hook);
}

std::optional<QString> AskForInput(const TInputRequest& request)
{
    if (InputHook())
        return InputHook()(request);
    QInputDialog dialog(DialogOwner());
    dialog.setWindowTitle(request.Title);
    dialog.setLabelText(request.Label);
    if (request.Items.isEmpty()) {
        dialog.setInputMode(QInputDialog::TextInput);
        dialog.setTextValue(request.Text);
    } else {
        dialog.setComboBoxItems(request.Items);
        dialog.setComboBoxEditable(false);
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}
