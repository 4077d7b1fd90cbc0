// The files the window saves, byte for byte as the program has written them so far:
// the same picture, frames and dialog answers as when the goldens in
// tests/data/saved-bytes were written.
#include "controls/SpinEdit.h"
#include "controls/TrackBox.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/dialogs/SaveAllDialog.h"
#include "gui/toolbar/ToolButton.h"
#include "gui/views/ScrollBox.h"
#include "tests/gui/AppFixture.h"
#include "tests/support/GoldenFiles.h"

#include <QDir>

namespace {

const QString SavedBytesData = QStringLiteral(SAVED_BYTES_DATA);

struct TSavedFormat {
    int Filter;           // of the save dialog
    TBannerFormat Format; // of the save-all dialog
    const char* Pattern;
};

const TSavedFormat SavedFormats[] = {
    {1, TBannerFormat::Jpeg, "*.jpg"},
    {2, TBannerFormat::Bmp, "*.bmp"},
    {3, TBannerFormat::Png, "*.png"},
};

class SavedBytes : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        form1->LoadPicture(QDir(SavedBytesData).filePath(QStringLiteral("source.jpg")));
        ASSERT_EQ(form1->SourceBitmap().size(), QSize(320, 240));
    }
    void TearDown() override
    {
        TSavePictureDialog::SetHook({});
        TSaveAllDialog::SetHook({});
        AppFixture::TearDown();
    }

    // Puts the frame over the picture's rectangle and cuts it, storing it or only showing it.
    void Cut(const QRect& rect, bool store)
    {
        form1->SpinEdit1->SetValue(rect.width());
        form1->SpinEdit2->SetValue(rect.height());
        form1->Frame().SetFramePictureRect(rect);
        (store ? form1->ToolButton3 : form1->ToolButton2)->click();
    }

    // An empty folder for one format's files.
    QString EmptyFolder(const char* pattern) const
    {
        const QString folder = Dir.filePath(QString::fromLatin1(pattern + 2));
        EXPECT_TRUE(QDir().mkpath(folder));
        return folder;
    }
};

TEST_F(SavedBytes, SaveWritesTheShownBanner)
{
    Cut({37, 53, 120, 40}, false);
    for (const TSavedFormat& c : SavedFormats) {
        SCOPED_TRACE(c.Pattern);
        const QString folder = EmptyFolder(c.Pattern);
        TSavePictureDialog::SetHook([&](TSavePictureDialog& dialog) {
            dialog.FileName = QDir(folder).filePath(QStringLiteral("save"));
            dialog.FilterIndex = c.Filter;
            return true;
        });
        form1->ToolButton12->click();
        ExpectGoldenFiles(folder, SavedBytesData + QStringLiteral("/window-save"),
                          QString::fromLatin1(c.Pattern));
    }
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(SavedBytes, SaveAllWritesEveryStoredBanner)
{
    // A corner and a banner ending at the picture's far edges, of different sizes.
    Cut({0, 0, 100, 50}, true);
    Cut({205, 183, 115, 57}, true);
    ASSERT_EQ(form1->Banners().Count(), 2);
    ASSERT_EQ(form1->Banners().At(0).Rect(), QRect(0, 0, 100, 50));
    ASSERT_EQ(form1->Banners().At(1).Rect(), QRect(205, 183, 115, 57));
    for (const TSavedFormat& c : SavedFormats) {
        SCOPED_TRACE(c.Pattern);
        const QString folder = EmptyFolder(c.Pattern);
        TSaveAllDialog::SetHook([&](TSaveAllDialog& dialog) {
            dialog.Folder = folder;
            dialog.BaseName = QStringLiteral("b");
            dialog.Format = c.Format;
            return true;
        });
        form1->ToolButton16->click();
        ExpectGoldenFiles(folder, SavedBytesData + QStringLiteral("/window-saveall"),
                          QString::fromLatin1(c.Pattern));
    }
    EXPECT_TRUE(Boxes.empty());
}

} // namespace
