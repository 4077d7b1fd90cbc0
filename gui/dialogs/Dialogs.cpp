#include "gui/dialogs/Dialogs.h"

#include "export/SaveTarget.h"
#include "gui/dialogs/ExportOptionsBox.h"
#include "gui/support/DialogStacking.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLineEdit>
#include <QScreen>
#include <QStringList>
#include <QTreeView>

#include <algorithm>

namespace {

template <class Dialog> typename Dialog::THook& HookOf()
{
    static typename Dialog::THook hook;
    return hook;
}

// JPEG and BMP first, then every other format Qt can read, then all files.
QString OpenFilter()
{
    QStringList others;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        const QString f = QString::fromLatin1(format).toLower();
        if (f != QLatin1String("jpg") && f != QLatin1String("jpeg") && f != QLatin1String("bmp"))
            others << QStringLiteral("*.") + f;
    }
    // Read through libheif (imaging/HeifCodec), not Qt.
    for (const char* heif : {"*.heic", "*.heif", "*.hif", "*.avif"})
        if (!others.contains(QLatin1String(heif)))
            others << QLatin1String(heif);
    QStringList filters;
    filters << QCoreApplication::translate("Dialogs", "JPEG・ビットマップ (*.jpg *.jpeg *.bmp)")
            << QCoreApplication::translate("Dialogs", "JPEG イメージファイル (*.jpg *.jpeg)")
            << QCoreApplication::translate("Dialogs", "ビットマップ (*.bmp)");
    if (!others.isEmpty())
        filters << QCoreApplication::translate("Dialogs", "その他の画像 (%1)")
                       .arg(others.join(QLatin1Char(' ')));
    filters << QCoreApplication::translate("Dialogs", "すべてのファイル (*)");
    return filters.join(QStringLiteral(";;"));
}

// The dialog opens in the folder of the last name, with that name selected; before any
// name, in the folder kept from an earlier run when it still exists.
void StartFrom(QFileDialog& dialog, const QString& lastName, const QString& initialDir)
{
    if (lastName.isEmpty()) {
        if (!initialDir.isEmpty() && QFileInfo(initialDir).isDir())
            dialog.setDirectory(initialDir);
        return;
    }
    const QFileInfo last(lastName);
    dialog.setDirectory(last.absolutePath());
    dialog.selectFile(last.fileName());
}

// Qt's own file dialog (a desktop's native one has no such view) opens with its size,
// type and date columns narrower than what they show. They take the width of their
// contents and the name the rest, in a dialog wide enough for a name beside them.
void ShowEveryColumn(QFileDialog& dialog)
{
    auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!details)
        return;
    QHeaderView* header = details->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int section = 1; section < header->count(); ++section)
        header->setSectionResizeMode(section, QHeaderView::ResizeToContents);
    int width = dialog.fontMetrics().height() * 50;
    if (const QScreen* screen = dialog.screen())
        width = std::min(width, screen->availableGeometry().width() * 9 / 10);
    dialog.resize(std::max(dialog.width(), width), dialog.height());
}

QString FolderOf(const QString& lastName, const QString& initialDir)
{
    return lastName.isEmpty() ? initialDir : QFileInfo(lastName).absolutePath();
}

// In the order of the filter indexes (export/SaveTarget.h).
QStringList SaveFilters()
{
    return {QCoreApplication::translate("Dialogs", "JPEG イメージファイル (*.jpg)"),
            QCoreApplication::translate("Dialogs", "ビットマップ (*.bmp)"),
            QCoreApplication::translate("Dialogs", "PNG イメージファイル (*.png)"),
            QCoreApplication::translate("Dialogs", "WebP イメージファイル (*.webp)"),
            QCoreApplication::translate("Dialogs", "AVIF イメージファイル (*.avif)")};
}

// Qt's own file dialog with the encoder's choices below its file list; they follow the
// filter chosen and the extension of the name typed, as ResolveSaveTarget will.
TExportOptionsBox* AddOptionsArea(QFileDialog& dialog, const TExportOptions& options)
{
    auto* layout = qobject_cast<QGridLayout*>(dialog.layout());
    if (!layout)
        return nullptr;
    auto* box = new TExportOptionsBox(&dialog);
    box->SetOptions(options);
    layout->addWidget(box, layout->rowCount(), 0, 1, layout->columnCount());
    auto* nameEdit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const auto follow = [&dialog, box, nameEdit] {
        const QStringList filters = SaveFilters();
        const int filterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
        box->SetFormat(
            ResolveSaveTarget(nameEdit ? nameEdit->text() : QString(), filterIndex).Format);
    };
    QObject::connect(&dialog, &QFileDialog::filterSelected, box, follow);
    if (nameEdit)
        QObject::connect(nameEdit, &QLineEdit::textChanged, box, follow);
    follow();
    return box;
}

} // namespace

void TOpenPictureDialog::SetHook(THook hook)
{
    HookOf<TOpenPictureDialog>() = std::move(hook);
}

QString TOpenPictureDialog::InitialDir() const
{
    return FolderOf(FileName, FInitialDir);
}

bool TOpenPictureDialog::Execute(QWidget* parent)
{
    if (HookOf<TOpenPictureDialog>())
        return HookOf<TOpenPictureDialog>()(*this);
    QFileDialog dialog(parent, tr("開く"), QString(), OpenFilter());
    KeepAboveProgramWindows(&dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    StartFrom(dialog, FileName, FInitialDir);
    ShowEveryColumn(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    FileName = dialog.selectedFiles().constFirst();
    return true;
}

void TSavePictureDialog::SetHook(THook hook)
{
    HookOf<TSavePictureDialog>() = std::move(hook);
}

int TSavePictureDialog::FilterCount()
{
    return int(SaveFilters().size());
}

QString TSavePictureDialog::InitialDir() const
{
    return FolderOf(FileName, FInitialDir);
}

bool TSavePictureDialog::Execute(QWidget* parent)
{
    if (HookOf<TSavePictureDialog>())
        return HookOf<TSavePictureDialog>()(*this);
    const QStringList filters = SaveFilters();
    QFileDialog dialog(parent, tr("名前を付けて保存"), QString(),
                       filters.join(QStringLiteral(";;")));
    KeepAboveProgramWindows(&dialog);
    // Qt's own dialog, which has room for the encoder's choices.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The overwrite question is the program's own, asked after the extension is settled.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (FilterIndex >= 1 && FilterIndex <= filters.size())
        dialog.selectNameFilter(filters.at(FilterIndex - 1));
    StartFrom(dialog, FileName, FInitialDir);
    const TExportOptionsBox* options = AddOptionsArea(dialog, Options);
    ShowEveryColumn(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    FileName = dialog.selectedFiles().constFirst();
    FilterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    if (options)
        Options = options->Options();
    return true;
}

void TColorDialog::SetHook(THook hook)
{
    HookOf<TColorDialog>() = std::move(hook);
}

bool TColorDialog::Execute(QWidget* parent)
{
    if (HookOf<TColorDialog>())
        return HookOf<TColorDialog>()(*this);
    QColorDialog dialog(Color, parent);
    dialog.setWindowTitle(QCoreApplication::translate("Dialogs", "色の設定"));
    KeepAboveProgramWindows(&dialog);
    if (dialog.exec() != QDialog::Accepted || !dialog.selectedColor().isValid())
        return false;
    Color = dialog.selectedColor();
    return true;
}

#include "moc_Dialogs.cpp"
