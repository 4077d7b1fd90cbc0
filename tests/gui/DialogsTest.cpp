// The file dialogs as Qt draws them itself (no desktop's native dialog), and the save-all
// dialog's example names.
#include "gui/dialogs/Dialogs.h"
#include "gui/dialogs/SaveAllDialog.h"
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

} // namespace
