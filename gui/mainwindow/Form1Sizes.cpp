// The main window's banner sizes by name: the drop-down beside the size boxes, the
// user's saved sizes and their place in the settings file.
#include "gui/mainwindow/Form1.h"

#include "controls/SpinEdit.h"
#include "core/CutRules.h"
#include "gui/dialogs/InputPrompts.h"
#include "gui/dialogs/Prompts.h"
#include "gui/mainwindow/EditRecorder.h"
#include "gui/mainwindow/FrameController.h"
#include "gui/support/ErrorDisplay.h"
#include "gui/toolbar/SizePresetBox.h"
#include "kwlib/KWIniFile.h"
#include "settings/ProgramSettings.h"

#include <algorithm>

namespace {

QString SizeNameProblemText(TSizeNameProblem problem, const QString& name)
{
    switch (problem) {
    case TSizeNameProblem::None:
        break;
    case TSizeNameProblem::Empty:
        return TForm1::tr("名前を入力してください。");
    case TSizeNameProblem::TooLong:
        return TForm1::tr("名前は %1 文字までにしてください。").arg(kMaxSizeNameLength);
    case TSizeNameProblem::ControlCharacter:
        return TForm1::tr("名前に改行やタブなどの制御文字は使えません。");
    case TSizeNameProblem::ReadsAsSize:
        return TForm1::tr(
            "数字と x だけの名前は使えません (コマンドラインで幅x高さと読まれます)。");
    case TSizeNameProblem::BuiltInKey:
        return TForm1::tr("「%1」は組み込みのサイズの名前です。別の名前にしてください。").arg(name);
    }
    return {};
}

} // namespace

void TForm1::ConnectSizePresets()
{
    connect(SizePresetBox1, &TSizePresetBox::SizeChosen, this,
            GuardedSlot([this](int width, int height) { SetBannerSize(width, height); }));
    connect(SizePresetBox1, &TSizePresetBox::SaveRequested, this,
            GuardedSlot([this] { SaveCurrentSize(); }));
    connect(SizePresetBox1, &TSizePresetBox::RemoveRequested, this,
            GuardedSlot([this] { RemoveSavedSize(); }));
    // Typed, dragged, restored or chosen: the drop-down shows what the boxes hold.
    const auto showSize = [this] {
        SizePresetBox1->ShowSize(SpinEdit1->Value(), SpinEdit2->Value());
    };
    for (TSpinEdit* edit : {SpinEdit1, SpinEdit2})
        connect(edit, &TSpinEdit::OnChange, this, showSize);
    showSize();
}

void TForm1::SetBannerSize(int Width, int Height)
{
    const auto undoStep = FRecorder->FrameScope();
    // The boxes change one after the other; the frame follows once, when both hold the size.
    FFrame->SetBannerSize(QSize(Width, Height));
}

void TForm1::RestoreSavedSizes()
{
    // Entries the file holds that do not read whole are left out, and are gone from the
    // file once the list is changed.
    FSavedSizes = ReadSavedSizes(*FIniFile);
    SizePresetBox1->SetSavedSizes(FSavedSizes);
}

void TForm1::StoreSavedSizes()
{
    WriteSavedSizes(*FIniFile, FSavedSizes);
    SizePresetBox1->SetSavedSizes(FSavedSizes);
}

void TForm1::SaveCurrentSize()
{
    const int width = SpinEdit1->Value();
    const int height = SpinEdit2->Value();
    if (width < 1 || height < 1 || width > kMaxBannerSide || height > kMaxBannerSide) {
        ShowErrorUnless(tr("バナーサイズ %1 × %2 は登録できません (幅と高さは各 1〜%3 ピクセル)。")
                            .arg(width)
                            .arg(height)
                            .arg(kMaxBannerSide),
                        false);
        return;
    }
    const std::optional<QString> answer =
        AskForInput({tr("サイズの登録"), tr("%1 × %2 を登録する名前:").arg(width).arg(height)});
    if (!answer)
        return;
    const QString name = answer->trimmed();
    const std::string utf8 = name.toStdString();
    if (const TSizeNameProblem problem = SizeNameProblem(utf8); problem != TSizeNameProblem::None) {
        ShowErrorUnless(SizeNameProblemText(problem, name), false);
        return;
    }
    const TSizePreset preset{utf8, {width, height}};
    const auto same = std::ranges::find(FSavedSizes, utf8, &TSizePreset::Name);
    if (same != FSavedSizes.end()) {
        if (ConfirmDeclined(
                tr("「%1」はすでに登録されています (%2 × %3)。%4 × %5 に置き換えますか？")
                    .arg(name)
                    .arg(same->Size.Width)
                    .arg(same->Size.Height)
                    .arg(width)
                    .arg(height)))
            return;
        *same = preset;
    } else if (FSavedSizes.size() >= kMaxSavedSizes) {
        ShowErrorUnless(
            tr("登録できるサイズは %1 個までです。どれかを削除してから登録してください。")
                .arg(kMaxSavedSizes),
            false);
        return;
    } else {
        FSavedSizes.push_back(preset);
    }
    StoreSavedSizes();
}

void TForm1::RemoveSavedSize()
{
    if (FSavedSizes.empty())
        return;
    QStringList entries;
    for (const TSizePreset& size : FSavedSizes)
        entries.append(TSizePresetBox::EntryText(QString::fromStdString(size.Name), size.Size.Width,
                                                 size.Size.Height));
    const std::optional<QString> answer =
        AskForInput({tr("サイズの削除"), tr("削除するサイズ:"), {}, entries});
    if (!answer)
        return;
    const qsizetype index = entries.indexOf(*answer);
    if (index < 0)
        return;
    FSavedSizes.erase(FSavedSizes.begin() + index);
    StoreSavedSizes();
}
