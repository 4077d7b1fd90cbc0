#include "gui/dialogs/SaveAllDialog.h"

#include "gui/dialogs/ExportOptionsBox.h"
#include "gui/dialogs/Prompts.h"
#include "gui/support/Texts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <algorithm>
#include <array>

namespace {

TSaveAllDialog::THook& DialogHook()
{
    static TSaveAllDialog::THook hook;
    return hook;
}

TSaveAllDialog::TProgressHook& ProgressHook()
{
    static TSaveAllDialog::TProgressHook hook;
    return hook;
}

struct TFormatChoice {
    TBannerFormat format;
    const char* label;
};

const std::array<TFormatChoice, 5> kFormatChoices{{
    {TBannerFormat::Jpeg, QT_TRANSLATE_NOOP("TSaveAllForm", "JPEG イメージファイル")},
    {TBannerFormat::Bmp, QT_TRANSLATE_NOOP("TSaveAllForm", "ビットマップ")},
    {TBannerFormat::Png, QT_TRANSLATE_NOOP("TSaveAllForm", "PNG イメージファイル")},
    {TBannerFormat::Webp, QT_TRANSLATE_NOOP("TSaveAllForm", "WebP イメージファイル")},
    {TBannerFormat::Avif, QT_TRANSLATE_NOOP("TSaveAllForm", "AVIF イメージファイル")},
}};

// The form: folder with a browse button, base name, format, and the first name it gives.
class TSaveAllForm : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(TSaveAllForm)

public:
    TSaveAllForm(QWidget* parent, const TSaveAllDialog& state)
        : QDialog(parent), FCount(std::max(1, state.Count))
    {
        setWindowTitle(kSaveAllCaption);
        auto* form = new QFormLayout(this);
        FFolder = new QLineEdit(state.Folder, this);
        auto* browse = new QPushButton(tr("参照..."), this);
        auto* folderRow = new QHBoxLayout;
        folderRow->addWidget(FFolder, 1);
        folderRow->addWidget(browse);
        form->addRow(kSaveAllFolder, folderRow);
        FBaseName = new QLineEdit(state.BaseName, this);
        form->addRow(tr("ファイル名"), FBaseName);
        FFormat = new QComboBox(this);
        for (const TFormatChoice& choice : kFormatChoices) {
            FFormat->addItem(tr(choice.label));
            if (choice.format == state.Format)
                FFormat->setCurrentIndex(FFormat->count() - 1);
        }
        form->addRow(tr("形式"), FFormat);
        FOptions = new TExportOptionsBox(this);
        FOptions->SetOptions(state.ChosenOptions());
        form->addRow(FOptions);
        FExample = new QLabel(this);
        form->addRow(QString(), FExample);
        auto* buttons = new QDialogButtonBox(this);
        buttons->addButton(tr("保存"), QDialogButtonBox::AcceptRole);
        buttons->addButton(kCancel, QDialogButtonBox::RejectRole);
        form->addRow(buttons);
        FFolder->setMinimumWidth(320);

        connect(browse, &QPushButton::clicked, this, [this] {
            const QString chosen =
                QFileDialog::getExistingDirectory(this, kSaveAllFolder, FFolder->text());
            if (!chosen.isEmpty())
                FFolder->setText(chosen);
        });
        connect(FBaseName, &QLineEdit::textChanged, this, [this] { UpdateExample(); });
        connect(FFormat, &QComboBox::currentIndexChanged, this, [this] {
            FOptions->SetFormat(ChosenFormat());
            UpdateExample();
        });
        connect(buttons, &QDialogButtonBox::accepted, this, [this] {
            // A problem keeps the dialog open, with the user's entries.
            const QString problem = SaveAllProblem(FFolder->text(), FBaseName->text());
            if (ShowErrorUnless(problem, problem.isEmpty()))
                accept();
        });
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        UpdateExample();
    }

    void Store(TSaveAllDialog& state) const
    {
        state.Folder = FFolder->text();
        state.BaseName = FBaseName->text();
        state.Format = ChosenFormat();
        state.Options = FOptions->Options();
    }

private:
    TBannerFormat ChosenFormat() const
    {
        return kFormatChoices[std::size_t(std::max(0, FFormat->currentIndex()))].format;
    }

    // The names the banners will be written under: the first two and the last.
    void UpdateExample()
    {
        const TBannerFormat format = ChosenFormat();
        const auto name = [&](qsizetype number) {
            return BatchFileName(FBaseName->text(), number, FCount, format);
        };
        QString names = name(1);
        if (FCount >= 2)
            names += QStringLiteral(", ") + name(2);
        if (FCount >= 3)
            names += QStringLiteral(" … ") + name(FCount);
        FExample->setText(tr("例: %1").arg(names));
    }

    const qsizetype FCount;

    QLineEdit* FFolder = nullptr;
    QLineEdit* FBaseName = nullptr;
    QComboBox* FFormat = nullptr;
    TExportOptionsBox* FOptions = nullptr;
    QLabel* FExample = nullptr;
};

} // namespace

void TSaveAllDialog::SetHook(THook hook)
{
    DialogHook() = std::move(hook);
}

bool TSaveAllDialog::Execute(QWidget* parent)
{
    if (DialogHook())
        return DialogHook()(*this);
    TSaveAllForm form(parent, *this);
    if (form.exec() != QDialog::Accepted)
        return false;
    form.Store(*this);
    return true;
}

TExportOptions TSaveAllDialog::ChosenOptions() const
{
    TExportOptions options = Options;
    options.Format = Format;
    return options;
}

QString TSaveAllDialog::FormatName() const
{
    return BannerFormatExtension(Format);
}

void TSaveAllDialog::SetFormatName(const QString& name)
{
    for (const TFormatChoice& choice : kFormatChoices)
        if (BannerFormatExtension(choice.format) == name)
            Format = choice.format;
}

void TSaveAllDialog::SetProgressHook(TProgressHook hook)
{
    ProgressHook() = std::move(hook);
}

void TSaveAllDialog::ReportProgress(QProgressDialog& dialog, qsizetype done, qsizetype total)
{
    if (ProgressHook())
        ProgressHook()(dialog, done, total);
}

void FitProgressDialog(QProgressDialog& dialog, const QString& widestLabel)
{
    // Window frames draw the title in bold, after an icon and before about three
    // buttons: room for those of about eight lines' height.
    QFont titleFont = dialog.font();
    titleFont.setBold(true);
    const QFontMetrics title(titleFont);
    const int titleWidth = title.horizontalAdvance(dialog.windowTitle()) + 8 * title.height();
    const QString shown = dialog.labelText();
    dialog.setLabelText(widestLabel);
    const int labelWidth = dialog.sizeHint().width();
    dialog.setLabelText(shown);
    const int width = std::max(titleWidth, labelWidth);
    dialog.setMinimumWidth(width);
    dialog.resize(std::max(width, dialog.width()), dialog.sizeHint().height());
}

QString SaveAllDoneText(const QStringList& written)
{
    if (written.isEmpty())
        return {};
    const QFileInfo first(written.constFirst());
    const QString names = written.size() == 1
                              ? first.fileName()
                              : QStringLiteral("%1 … %2").arg(
                                    first.fileName(), QFileInfo(written.constLast()).fileName());
    return QCoreApplication::translate("SaveAllDialog", "%n 個のファイルを保存しました: %1 (%2)",
                                       nullptr, int(written.size()))
        .arg(QDir::toNativeSeparators(first.absolutePath()), names);
}

QString SaveAllProblem(const QString& folder, const QString& baseName)
{
    // A missing folder is made when the banners are saved; a file in its place is refused.
    const QFileInfo place(folder);
    if (folder.isEmpty() || (place.exists() && !place.isDir()))
        return kSaveAllNoFolder + folder + QStringLiteral("]");
    // The names must stay inside the folder and be names the file system takes.
    if (baseName.isEmpty() || baseName.contains(QLatin1Char('/')) || baseName.contains(QChar(0)))
        return kSaveAllBadName + baseName + QStringLiteral("]");
    return {};
}

#include "moc_SaveAllDialog.cpp"
