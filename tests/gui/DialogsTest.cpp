// The file dialogs as Qt draws them itself (no desktop's native dialog).
#include "gui/dialogs/Dialogs.h"
#include "tests/gui/ModalDialog.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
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

} // namespace
