#include "gui/toolbar/SizePresetBox.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QStandardItemModel>
#include <QStyle>
#include <QStylePainter>

namespace {

constexpr int kEntryRole = Qt::UserRole;
constexpr int kSizeRole = Qt::UserRole + 1;
constexpr int kNameRole = Qt::UserRole + 2;

// The closed box shows the name only (the size is in the boxes beside it), elided
// beyond about five Japanese characters; the list opens as wide as its entries.
constexpr int kShownCharacters = 7;

} // namespace

TSizePresetBox::TSizePresetBox(QWidget* parent) : QComboBox(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(kShownCharacters);
    setMaxVisibleItems(30);
    setToolTip(tr("よく使うバナーサイズ"));
    connect(this, &QComboBox::activated, this, &TSizePresetBox::Chosen);
    SetSavedSizes({});
}

QString TSizePresetBox::EntryText(const QString& name, int Width, int Height)
{
    return QStringLiteral("%1 (%2 × %3)").arg(name).arg(Width).arg(Height);
}

void TSizePresetBox::AddSize(const QString& name, TBannerSize size)
{
    addItem(EntryText(name, size.Width, size.Height));
    setItemData(count() - 1, int(TEntry::Size), kEntryRole);
    setItemData(count() - 1, QSize(size.Width, size.Height), kSizeRole);
    setItemData(count() - 1, name, kNameRole);
}

void TSizePresetBox::SetSavedSizes(std::span<const TSizePreset> saved)
{
    clear();
    addItem(tr("サイズ…"), int(TEntry::Neutral));
    for (const TBuiltInSize& size : BuiltInSizes())
        AddSize(QCoreApplication::translate("SizePresets", std::string(size.Name).c_str()),
                size.Size);
    insertSeparator(count());
    for (const TSizePreset& size : saved)
        AddSize(QString::fromStdString(size.Name), size.Size);
    if (!saved.empty())
        insertSeparator(count());
    addItem(tr("現在のサイズを登録…"), int(TEntry::Save));
    addItem(tr("登録したサイズを削除…"), int(TEntry::Remove));
    if (saved.empty())
        qobject_cast<QStandardItemModel*>(model())->item(count() - 1)->setEnabled(false);
    ShowSize(FWidth, FHeight);
}

void TSizePresetBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QString name = currentData(kNameRole).toString();
    if (!name.isEmpty())
        option.currentText = name;
    const QRect text =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideRight, text.width());
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void TSizePresetBox::showPopup()
{
    // The list is as wide as its longest entry, however narrow the box.
    view()->setMinimumWidth(view()->sizeHintForColumn(0) + 2 * view()->frameWidth() +
                            style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    QComboBox::showPopup();
}

void TSizePresetBox::ShowSize(int Width, int Height)
{
    FWidth = Width;
    FHeight = Height;
    // An entry of this size already shown stays (a saved size as large as a built-in one).
    if (currentData(kSizeRole) == QSize(Width, Height))
        return;
    const int index = findData(QSize(Width, Height), kSizeRole);
    setCurrentIndex(index >= 0 ? index : 0);
}

void TSizePresetBox::Chosen(int index)
{
    const auto entry = TEntry(itemData(index, kEntryRole).toInt());
    // A command or the neutral entry is not a size: the box goes back to the current one.
    if (entry != TEntry::Size)
        ShowSize(FWidth, FHeight);
    switch (entry) {
    case TEntry::Size: {
        const QSize size = itemData(index, kSizeRole).toSize();
        emit SizeChosen(size.width(), size.height());
        // The entry chosen, even where another of the same size comes first.
        if (QSize(FWidth, FHeight) == size)
            setCurrentIndex(index);
        break;
    }
    case TEntry::Save:
        emit SaveRequested();
        break;
    case TEntry::Remove:
        emit RemoveRequested();
        break;
    case TEntry::Neutral:
        break;
    }
}
