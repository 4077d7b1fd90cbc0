// The status line's size of the current banner as saved, measured in the background, and
// the save options' size cap.
#include "tests/gui/AppFixture.h"

#include "export/SizeCap.h"
#include "gui/dialogs/ExportOptionsBox.h"
#include "gui/mainwindow/SavedSizeMeter.h"
#include "gui/views/StatusLine.h"

#include <QSignalSpy>
#include <QSpinBox>

namespace {

// Busy enough that a JPEG of it is not tiny and its size depends on the quality.
QImage Noise(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            image.setPixel(x, y, qRgb(seed >> 24, (seed >> 16) & 0xFF, x * 255 / size.width()));
        }
    return image;
}

} // namespace

class SavedSize : public AppFixture {
protected:
    bool WaitForMeasure() const
    {
        return QTest::qWaitFor([this] { return !form1->SizeMeter().Busy(); }, 60000);
    }
};

TEST_F(SavedSize, StatusLineShowsTheSizeOfTheCurrentBannerAsSaved)
{
    Load(Noise({900, 400}));
    EXPECT_TRUE(form1->StatusLine1->SavedSizeText().isEmpty()) << "nothing cut yet";
    struct Case {
        const char* Name;
        qint64 Cap;
    };
    for (const Case& c : {Case{"the chosen quality", 0}, Case{"within a cap", 40000}}) {
        SCOPED_TRACE(c.Name);
        TExportOptions options = form1->ExportOptions1.Options(TBannerFormat::Jpeg);
        options.MaxFileBytes = c.Cap;
        form1->ExportOptions1.SetOptions(options);
        form1->Frame().SetFramePictureRect(QRect(10, 20, 600, 200));
        form1->ToolButton2->click();
        ASSERT_TRUE(WaitForMeasure());
        const TSavedSize expected = MeasureSavedBanner(form1->Commands().CurrentPixels(), options);
        TStatusLine reference;
        reference.SetSavedSize(expected.Bytes, c.Cap > 0 ? expected.Quality : 0);
        EXPECT_EQ(form1->StatusLine1->SavedSizeText(), reference.SavedSizeText());
        if (c.Cap > 0) {
            EXPECT_LE(expected.Bytes, c.Cap);
            EXPECT_GT(expected.Quality, 0);
        }
    }
}

// A measure overtaken by a newer one is never reported.
TEST_F(SavedSize, OnlyTheLastMeasureIsReported)
{
    TSavedSizeMeter meter;
    QSignalSpy measured(&meter, &TSavedSizeMeter::Measured);
    const QImage large = Noise({1500, 500});
    const QImage small = Noise({60, 20});
    const TExportOptions options;
    meter.Measure(TBanner(large, large.rect()), options);
    meter.Measure(TBanner(small, small.rect()), options);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !meter.Busy(); }, 60000));
    // The first one's end, if it comes later, is dropped too.
    QTest::qWait(50);
    ASSERT_EQ(measured.size(), 1);
    EXPECT_EQ(measured.at(0).at(0).toLongLong(),
              MeasureSavedBanner(TBanner(small, small.rect()), options).Bytes);
}

TEST_F(SavedSize, CapThatNothingFitsIsShownAsNotSavable)
{
    Load(Noise({900, 400}));
    TExportOptions options;
    options.Format = TBannerFormat::Png;
    options.MaxFileBytes = 1000;
    form1->ExportOptions1.SetOptions(options);
    form1->SavePictureDialog1.FilterIndex = 1; // JPEG: even quality 30 is over 1000 bytes
    form1->ToolButton2->click();
    ASSERT_TRUE(WaitForMeasure());
    EXPECT_NE(form1->StatusLine1->SavedSizeText(),
              TStatusLine().SavedSizeText()); // not blank
    TStatusLine failed;
    failed.SetSavedSizeFailed({});
    EXPECT_EQ(form1->StatusLine1->SavedSizeText(), failed.SavedSizeText());
}

TEST_F(SavedSize, SizeCapBoxIsTheOptionsCapAndIsRemembered)
{
    TExportOptionsBox box;
    auto* cap = box.findChild<QSpinBox*>(QStringLiteral("MaxFileKilobytes"));
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(box.Options().MaxFileBytes, 0) << "no cap by default";
    cap->setValue(200);
    EXPECT_EQ(box.Options().MaxFileBytes, 200000);
    TExportOptions options;
    options.MaxFileBytes = 150500; // bytes from the command line round up
    box.SetOptions(options);
    EXPECT_EQ(cap->value(), 151);

    options.MaxFileBytes = 200000;
    form1->ExportOptions1.SetOptions(options);
    ASSERT_TRUE(form1->close());
    RestartWindows();
    EXPECT_EQ(form1->ExportOptions1.Options(TBannerFormat::Jpeg).MaxFileBytes, 200000);
}
