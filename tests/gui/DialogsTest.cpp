// The file dialogs as Qt draws them itself (no desktop's native dialog), and the save-all
// dialog's example names.
#include "gui/dialogs/Dialogs.h"
#include "gui/dialogs/SaveAllDialog.h"
#include "imaging/PictureLoader.h"
#include "tests/gui/ModalDialog.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// The open and the save dialog: the size, type and date columns are wide enough for
// what they show, and every column fits the view.
TEST(FileDialogs, DetailColumnsShowWhatTheyHold)
{
    // Qt keeps its file dialog's column widths in its own settings: a folder of the
    // test's, so that what an earlier run left there counts for nothing.
    QTemporaryDir dir, settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    struct TRestore {
        ~TRestore()
        {
            QSettings::setPath(
                QSettings::NativeFormat, QSettings::UserScope,
                QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
        }
    } restore;
    QFile file(dir.filePath(QStringLiteral("a picture.jpg")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(123456, 'x'));
    file.close();

    // Looks at the dialog once its folder is listed, then closes it.
    const auto inspect = [] {
        QFileDialog* dialog = WaitForModalDialog<QFileDialog>();
        ASSERT_NE(dialog, nullptr);
        // The contents' width, as the view measures it for its columns.
        const QAbstractItemView* details =
            dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(details, nullptr);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return details->model()->rowCount(details->rootIndex()) > 0; }, 30000));
        QApplication::processEvents();
        const QHeaderView* header = static_cast<const QTreeView*>(details)->header();
        for (int column = 1; column < header->count(); ++column)
            EXPECT_GE(header->sectionSize(column), details->sizeHintForColumn(column))
                << "column " << column;
        EXPECT_LE(header->length(), details->viewport()->width());
        dialog->reject();
    };

    TOpenPictureDialog open;
    open.SetInitialDir(dir.path());
    QTimer::singleShot(0, inspect);
    EXPECT_FALSE(open.Execute(nullptr));

    TSavePictureDialog save;
    save.SetInitialDir(dir.path());
    QTimer::singleShot(0, inspect);
    EXPECT_FALSE(save.Execute(nullptr));
}

// The save-all dialog's example names the files as they will be written: numbers padded
// to the count's width, and the last one.
TEST(SaveAllDialog, TheExampleNamesTheFilesWritten)
{
    const struct {
        int Count;
        TBannerFormat Format;
        const char* Example;
    } cases[] = {
        {1, TBannerFormat::Png, "例: big_1.png"},
        {2, TBannerFormat::Jpeg, "例: big_1.jpg, big_2.jpg"},
        {12, TBannerFormat::Webp, "例: big_01.webp, big_02.webp … big_12.webp"},
        {400, TBannerFormat::Bmp, "例: big_001.bmp, big_002.bmp … big_400.bmp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Example);
        TSaveAllDialog save;
        save.BaseName = QStringLiteral("big");
        save.Folder = QStringLiteral("/tmp");
        save.Format = c.Format;
        save.Count = c.Count;
        QString shown;
        QTimer::singleShot(0, [&] {
            QDialog* dialog = WaitForModalDialog<QDialog>();
            ASSERT_NE(dialog, nullptr);
            for (const QLabel* label : dialog->findChildren<QLabel*>())
                if (label->text().startsWith(QStringLiteral("例")))
                    shown = label->text();
            dialog->reject();
        });
        EXPECT_FALSE(save.Execute(nullptr));
        EXPECT_EQ(shown, QString::fromUtf8(c.Example));
    }
}

// The open dialog starts with every picture the program opens, from the formats table,
// and keeps the JPEG and bitmap filter and the rest after it.
TEST(FileDialogs, OpenDialogShowsEveryPictureFirst)
{
    QTemporaryDir dir;
    for (const char* name : {"a.png", "b.webp", "c.JPG", "d.tiff", "e.gif", "notes.txt"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QStringList allPatterns;
    for (const QString& extension : OpenedPictureExtensions())
        allPatterns << QStringLiteral("*.") + extension;

    QStringList filters;
    QString chosen;
    QStringList listed;
    QTimer::singleShot(0, [&] {
        QFileDialog* dialog = WaitForModalDialog<QFileDialog>();
        ASSERT_NE(dialog, nullptr);
        filters = dialog->nameFilters();
        chosen = dialog->selectedNameFilter();
        const auto* details = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(details, nullptr);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return details->model()->rowCount(details->rootIndex()) >= 5; }, 30000));
        QApplication::processEvents();
        // Files the filter leaves out are hidden, or shown but not to be chosen.
        for (int row = 0; row < details->model()->rowCount(details->rootIndex()); ++row) {
            const QModelIndex file = details->model()->index(row, 0, details->rootIndex());
            if (file.flags().testFlag(Qt::ItemIsEnabled))
                listed << file.data().toString();
        }
        dialog->reject();
    });
    TOpenPictureDialog open;
    open.SetInitialDir(dir.path());
    EXPECT_FALSE(open.Execute(nullptr));

    ASSERT_GE(filters.size(), 5);
    EXPECT_EQ(chosen, filters.first());
    EXPECT_EQ(filters.first(),
              QStringLiteral("すべての画像 (%1)").arg(allPatterns.join(QLatin1Char(' '))));
    for (const char* pattern :
         {"*.jpg", "*.jpeg", "*.bmp", "*.png", "*.gif", "*.tif", "*.tiff", "*.webp"})
        EXPECT_TRUE(allPatterns.contains(QLatin1String(pattern))) << pattern;
    EXPECT_EQ(filters.at(1), QStringLiteral("JPEG・ビットマップ (*.jpg *.jpeg *.bmp)"));
    EXPECT_EQ(filters.at(2), QStringLiteral("JPEG イメージファイル (*.jpg *.jpeg)"));
    EXPECT_EQ(filters.at(3), QStringLiteral("ビットマップ (*.bmp)"));
    EXPECT_EQ(filters.last(), QStringLiteral("すべてのファイル (*)"));
    listed.sort();
    EXPECT_EQ(listed, QStringList({"a.png", "b.webp", "c.JPG", "d.tiff", "e.gif"}));
}

} // namespace
