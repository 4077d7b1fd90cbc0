// The cut commands with a scaled frame, and the suggested place of the frame.
#include "controls/SpinEdit.h"
#include "controls/TrackBox.h"
#include "core/BannerError.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/dialogs/SaveAllDialog.h"
#include "gui/toolbar/ToolButton.h"
#include "gui/views/AttentionOverlay.h"
#include "gui/views/ImageView.h"
#include "gui/views/ScrollBox.h"
#include "gui/views/StatusLine.h"
#include "imaging/Resample.h"
#include "tests/core/PixelHelpers.h"
#include "tests/gui/AppFixture.h"
#include "tests/gui/SavedPictures.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

namespace {

constexpr QSize kBanner(150, 50);

// A 1000 x 500 picture with a 300 x 100 frame (the banner's aspect) scaled to 150 x 50.
class ScaledCut : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        Picture = Gradient(1000, 500);
        Load(Picture);
        form1->SpinEdit1->SetValue(kBanner.width());
        form1->SpinEdit2->SetValue(kBanner.height());
        form1->SetScaledFrame(true);
        form1->Frame().SetFramePictureRect(kRegion);
        ASSERT_EQ(form1->Frame().FramePictureRect(), kRegion);
    }

    void TearDown() override
    {
        TSavePictureDialog::SetHook({});
        TSaveAllDialog::SetHook({});
        AppFixture::TearDown();
    }

    // What a banner of `region` must hold.
    QImage Resampled(const QRect& region) const
    {
        return ResampledRegion(Picture, region, kBanner);
    }

    // The banner is a view of `region` at the banner size, sharing the picture.
    void ExpectScaledView(const TBanner& banner, const QRect& region) const
    {
        EXPECT_EQ(banner.Rect(), region);
        EXPECT_EQ(banner.Size(), kBanner);
        EXPECT_EQ(banner.Source().cacheKey(), form1->SourceBitmap().cacheKey());
    }

    const QRect kRegion{QRect(130, 70, 300, 100)};
    QImage Picture;
};

TEST_F(ScaledCut, CutAndStoreGiveTheRegionResampledToTheBannerSize)
{
    // Cut without storing: shown, the store untouched.
    form1->ToolButton2->click();
    EXPECT_TRUE(form1->Banners().IsEmpty());
    const TBanner& shown = form1->Commands().CurrentBanner();
    ExpectScaledView(shown, kRegion);
    EXPECT_EQ(shown.ToImage(), Resampled(kRegion));
    // The display window shows the resampled pixels, at the banner size.
    EXPECT_TRUE(form3->isVisible());
    EXPECT_EQ(form3->Image1->grab()
                  .toImage()
                  .convertToFormat(QImage::Format_RGB32)
                  .copy(QRect(QPoint(0, 0), kBanner)),
              Resampled(kRegion));

    // Cut and store, elsewhere.
    const QRect second(500, 300, 360, 120);
    form1->Frame().SetFramePictureRect(second);
    form1->ToolButton3->click();
    ASSERT_EQ(form1->Banners().Count(), 1);
    ExpectScaledView(form1->Banners().At(0), second);
    EXPECT_EQ(form1->Banners().At(0).ToImage(), Resampled(second));
    EXPECT_EQ(form1->Commands().CurrentBanner().Rect(), second);

    // A region of the banner size is a plain banner, as with the mode off.
    form1->Frame().SetFramePictureRect(QRect(QPoint(20, 30), kBanner));
    form1->ToolButton3->click();
    EXPECT_FALSE(form1->Banners().At(1).IsScaled());
    EXPECT_EQ(form1->Banners().At(1).ToImage(), Picture.copy(QRect(QPoint(20, 30), kBanner)));
}

TEST_F(ScaledCut, GridSpreadsRegionsOfTheFramesSizeAsViews)
{
    form1->SpinEdit3->SetValue(3);
    form1->SpinEdit4->SetValue(2);
    form1->ToolButton6->click();
    // Steps (1000 - 300) / 2 = 350 and (500 - 100) / 1 = 400, all but the first one back.
    const QPoint origins[] = {{0, 0}, {349, 0}, {699, 0}, {0, 399}, {349, 399}, {699, 399}};
    ASSERT_EQ(form1->Banners().Count(), 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        ExpectScaledView(form1->Banners().At(i), QRect(origins[i], kRegion.size()));
    }
    EXPECT_EQ(form1->Banners().At(4).ToImage(), Resampled(QRect(origins[4], kRegion.size())));
    // The last is shown, resampled.
    EXPECT_EQ(form1->Commands().CurrentBanner().Rect(), QRect(origins[5], kRegion.size()));
    EXPECT_EQ(form1->Commands().CurrentBanner().Size(), kBanner);
}

TEST_F(ScaledCut, GridQuestionAndRefusalsGoByTheRegion)
{
    // A region 1 pixel narrower than the picture leaves steps of 0: the question says so,
    // though the banner size alone would leave room.
    form1->Frame().SetFramePictureRect(QRect(0, 0, 999, 333));
    form1->SpinEdit3->SetValue(3);
    form1->SpinEdit4->SetValue(2);
    Answers = {TModalResult::No};
    form1->ToolButton6->click();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_TRUE(Boxes[0].Text.contains(QStringLiteral("\r\n\r\n"))) << Boxes[0].Text.toStdString();
    EXPECT_TRUE(form1->Banners().IsEmpty());

    // A region larger than the picture is too small a picture, whatever the banner size.
    form1->Frame().SetFramePictureRect(QRect(0, 0, 1200, 400));
    form1->CutGrid(false);
    EXPECT_TRUE(form1->Banners().IsEmpty());
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[1].Text, QStringLiteral("画像サイズが小さいです"));

    // A banner size of 0 is refused before the store is cleared.
    form1->Frame().SetFramePictureRect(kRegion);
    form1->ToolButton3->click();
    form1->SpinEdit2->SetText(QStringLiteral("0"));
    EXPECT_THROW(form1->CutGrid(true), EBannerError);
    EXPECT_EQ(form1->Banners().Count(), 1);
}

TEST_F(ScaledCut, SaveWritesTheBannerSizeNamedAfterTheRegion)
{
    std::vector<QString> offered;
    const QString typed = Dir.filePath(QStringLiteral("scaled.png"));
    TSavePictureDialog::SetHook([&](TSavePictureDialog& dialog) {
        offered.push_back(dialog.FileName);
        dialog.FileName = typed;
        dialog.FilterIndex = 3; // PNG
        return true;
    });
    form1->ToolButton2->click();
    form1->ToolButton12->click();
    ASSERT_EQ(offered.size(), 1u);
    // The proposed name carries the region's top-left corner.
    EXPECT_TRUE(QFileInfo(offered[0]).fileName().contains(QStringLiteral("130")))
        << offered[0].toStdString();
    EXPECT_TRUE(QFileInfo(offered[0]).fileName().contains(QStringLiteral("70")))
        << offered[0].toStdString();
    const QImage written = QImage(typed, "PNG").convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(written.size(), kBanner);
    EXPECT_EQ(written, Resampled(kRegion));
    EXPECT_TRUE(ErrorTexts().empty());
}

TEST_F(ScaledCut, SaveAllWritesEveryBannerResampled)
{
    const QString out = Dir.filePath(QStringLiteral("out"));
    TSaveAllDialog::SetHook([&](TSaveAllDialog& dialog) {
        dialog.Folder = out;
        dialog.BaseName = QStringLiteral("b");
        dialog.Format = TBannerFormat::Png;
        return true;
    });
    form1->SpinEdit3->SetValue(3);
    form1->SpinEdit4->SetValue(2);
    form1->CutGrid(false);
    form1->ToolButton16->click();
    EXPECT_TRUE(ErrorTexts().empty());
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const QImage written =
            QImage(QDir(out).filePath(QStringLiteral("b_%1.png").arg(i + 1)), "PNG")
                .convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(written.size(), kBanner);
        EXPECT_EQ(written, Resampled(form1->Banners().At(i).Rect()));
    }
    EXPECT_EQ(form1->UnsavedBannerCount(), 0);
}

TEST_F(ScaledCut, ThePreviewStacksTheResampledBanners)
{
    form1->ToolButton3->click();
    form1->Frame().SetFramePictureRect(QRect(0, 0, 600, 200));
    form1->ToolButton3->click();
    form2->BuildStackedView();
    const QImage stack = form2->Image2->Picture().ToImage();
    ASSERT_EQ(stack.size(), QSize(kBanner.width(), 2 * kBanner.height() + 20));
    EXPECT_EQ(stack.copy(QRect(QPoint(0, 0), kBanner)), Resampled(kRegion));
    EXPECT_EQ(stack.copy(QRect(QPoint(0, 70), kBanner)), Resampled(QRect(0, 0, 600, 200)));
}

// A flat grey picture with one patch of noise.
QImage OneBusyPatch(QSize size, const QRect& patch)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(qRgb(128, 128, 128));
    QRandomGenerator noise(7);
    for (int y = patch.top(); y <= patch.bottom(); ++y)
        for (int x = patch.left(); x <= patch.right(); ++x)
            picture.setPixel(x, y, noise.generate() | 0xFF000000u);
    return picture;
}

using SuggestedPlace = AppFixture;

// The overlay's toggle draws the interest map over the picture, strongest over the busy
// patch, and hides it again; a new picture's map replaces the old one.
TEST_F(SuggestedPlace, OverlayShowsTheInterestMapOverThePicture)
{
    const QRect patch(2400, 1500, 200, 60);
    Load(OneBusyPatch(QSize(3000, 2000), patch));
    auto* overlay = form1->findChild<TAttentionOverlay*>(QStringLiteral("AttentionOverlay"));
    ASSERT_NE(overlay, nullptr);
    QAction* toggle = overlay->ToggleAction();
    EXPECT_TRUE(overlay->isHidden());
    toggle->trigger();
    EXPECT_FALSE(overlay->isHidden());
    const QImage map = overlay->MapImage();
    ASSERT_FALSE(map.isNull());
    QPoint strongest;
    for (int y = 0; y < map.height(); ++y)
        for (int x = 0; x < map.width(); ++x)
            if (qAlpha(map.pixel(x, y)) > qAlpha(map.pixel(strongest)))
                strongest = QPoint(x, y);
    const QPoint inPicture(strongest.x() * 3000 / map.width(), strongest.y() * 2000 / map.height());
    EXPECT_TRUE(patch.adjusted(-40, -40, 40, 40).contains(inPicture))
        << inPicture.x() << ", " << inPicture.y();
    // Drawn over the view: its top-left corner (plain picture) is left clear.
    EXPECT_EQ(overlay->geometry(), form1->Image1->rect());
    EXPECT_EQ(qAlpha(map.pixel(0, 0)), 0);
    // Drawn over the picture: the patch is tinted, the plain corner is not.
    const QSize content = form1->Image1->ContentSize();
    const QPoint over(inPicture.x() * content.width() / 3000,
                      inPicture.y() * content.height() / 2000);
    const QImage withMap = form1->Image1->grab().toImage();
    toggle->trigger();
    EXPECT_TRUE(overlay->isHidden());
    const QImage without = form1->Image1->grab().toImage();
    EXPECT_NE(withMap.pixel(over), without.pixel(over));
    EXPECT_EQ(withMap.pixel(0, 0), without.pixel(0, 0));

    Load(OneBusyPatch(QSize(3000, 2000), QRect(100, 100, 200, 60)));
    toggle->trigger();
    EXPECT_NE(overlay->MapImage(), map);
}

TEST_F(SuggestedPlace, MovesTheFrameOverTheBusyPatchAndIntoSight)
{
    // Before a picture there is no place to suggest.
    EXPECT_FALSE(form1->tbSuggestPlace->isEnabled());
    const QRect before = form1->Frame().FramePictureRect();
    form1->tbSuggestPlaceClick();
    EXPECT_EQ(form1->Frame().FramePictureRect(), before);

    const QRect patch(2400, 1500, 200, 60);
    Load(OneBusyPatch(QSize(3000, 2000), patch));
    EXPECT_TRUE(form1->tbSuggestPlace->isEnabled());
    form1->SpinEdit1->SetValue(300);
    form1->SpinEdit2->SetValue(100);
    form1->tbSuggestPlace->click();

    const QRect frame = form1->Frame().FramePictureRect();
    EXPECT_EQ(frame.size(), QSize(300, 100));
    EXPECT_TRUE(frame.adjusted(-6, -6, 6, 6).contains(patch)) << frame.x() << ", " << frame.y();
    // Scrolled so that the frame shows, and told on the status line.
    const QRect shown(form1->TrackBox1->Left(), form1->TrackBox1->Top(), frame.width(),
                      frame.height());
    EXPECT_TRUE(form1->ScrollBox1->Client()->rect().intersects(shown));
    EXPECT_GT(form1->ScrollBox1->HorzPosition(), 0);
    EXPECT_TRUE(form1->StatusLine1->FrameText().contains(QString::number(frame.x())))
        << form1->StatusLine1->FrameText().toStdString();

    // A scaled frame keeps its own size.
    form1->SetScaledFrame(true);
    form1->Frame().SetFramePictureRect(QRect(0, 0, 420, 140));
    form1->tbSuggestPlace->click();
    EXPECT_EQ(form1->Frame().FramePictureRect().size(), QSize(420, 140));
    EXPECT_TRUE(form1->Frame().FramePictureRect().adjusted(-6, -6, 6, 6).contains(patch));
}

} // namespace
