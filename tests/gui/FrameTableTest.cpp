// Every command that reads the selection frame, at every zoom, with the scaled frame off
// and on: what the window cuts, saves, names and shows is the frame model's rectangle, and
// the command line's cut of that rectangle is the oracle for the pixels and the bytes.
#include "cli/CommandLine.h"
#include "cli/CutRegion.h"
#include "controls/SpinEdit.h"
#include "controls/TrackBox.h"
#include "core/OverviewGeometry.h"
#include "core/ZoomMapping.h"
#include "export/SaveTarget.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/dialogs/SaveAllDialog.h"
#include "gui/mainwindow/FrameController.h"
#include "gui/views/ImageView.h"
#include "gui/views/ScrollBox.h"
#include "gui/views/StatusLine.h"
#include "gui/windows/OverviewForm.h"
#include "tests/gui/AppFixture.h"
#include "tests/gui/SavedPictures.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTest>
#include <algorithm>

namespace FrameTableCases {

constexpr QSize kPicture(1600, 1000);
constexpr QSize kBanner(60, 20);
// The scaled frame's region: two and a half times the banner.
constexpr QSize kRegion(150, 50);
constexpr QPoint kPlace(537, 323);
constexpr int kColumns = 3;
constexpr int kRows = 2;
constexpr double kFit = 0; // the zoom box's fit

struct TFrameCase {
    double Zoom;
    bool Scaled;
};

void PrintTo(const TFrameCase& c, std::ostream* os)
{
    *os << (c.Zoom == kFit ? std::string("fit") : std::to_string(c.Zoom))
        << (c.Scaled ? " scaled" : "");
}

// Noise: a banner one pixel off differs from the oracle everywhere.
const QImage& Noise()
{
    static const QImage picture = [] {
        QImage image(kPicture, QImage::Format_RGB32);
        QRandomGenerator random(27);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = 0xff000000u | (random.generate() & 0xffffffu);
        }
        return image;
    }();
    return picture;
}

QImage Rgb(const QImage& image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

class FrameTable : public AppFixture, public ::testing::WithParamInterface<TFrameCase> {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        Load(Noise());
        Picture = Dir.filePath(QStringLiteral("picture.bmp"));
        form1->SetBannerSize(kBanner.width(), kBanner.height());
        form1->SetScaledFrame(GetParam().Scaled);
        if (GetParam().Zoom == kFit)
            form1->ZoomControl().SetFitZoom();
        else
            form1->ZoomControl().SetZoom(GetParam().Zoom);
        ASSERT_GT(form1->ZoomControl().Zoom(), 0);
        form1->Frame().SetFramePictureRect(QRect(kPlace, GetParam().Scaled ? kRegion : kBanner));
        ASSERT_EQ(FramePictureRect(), QRect(kPlace, GetParam().Scaled ? kRegion : kBanner));
        form1->SpinEdit3->SetValue(kColumns);
        form1->SpinEdit4->SetValue(kRows);
        TSavePictureDialog::SetHook([this](TSavePictureDialog& dialog) {
            Proposed = QFileInfo(dialog.FileName).fileName();
            dialog.FileName = Dir.filePath(QStringLiteral("saved.jpg"));
            dialog.FilterIndex = 1;
            return true;
        });
        TSaveAllDialog::SetHook([this](TSaveAllDialog& dialog) {
            dialog.Folder = Folder(QStringLiteral("window"));
            dialog.BaseName = QStringLiteral("picture");
            dialog.Format = TBannerFormat::Jpeg;
            return true;
        });
    }

    void TearDown() override
    {
        TSavePictureDialog::SetHook({});
        TSaveAllDialog::SetHook({});
        AppFixture::TearDown();
    }

    QRect FramePictureRect() const { return form1->Frame().FramePictureRect(); }

    QString Folder(const QString& name) const
    {
        const QString folder = Dir.filePath(name);
        QDir().mkpath(folder);
        return folder;
    }

    // The command line's arguments that cut the model's frame.
    QStringList CutArguments(const QString& out) const
    {
        const QRect frame = FramePictureRect();
        QStringList arguments{QStringLiteral("bannercut"), QStringLiteral("--cut"),
                              QStringLiteral("%1,%2").arg(frame.x()).arg(frame.y()),
                              QStringLiteral("--size"),
                              QStringLiteral("%1x%2").arg(kBanner.width()).arg(kBanner.height())};
        if (GetParam().Scaled)
            arguments << QStringLiteral("--from")
                      << QStringLiteral("%1x%2").arg(frame.width()).arg(frame.height());
        return arguments << QStringLiteral("--out") << out << Picture;
    }

    QStringList GridArguments(const QString& format, const QString& out) const
    {
        QStringList arguments{QStringLiteral("bannercut"),
                              QStringLiteral("--grid"),
                              QStringLiteral("%1x%2").arg(kColumns).arg(kRows),
                              QStringLiteral("--size"),
                              QStringLiteral("%1x%2").arg(kBanner.width()).arg(kBanner.height()),
                              QStringLiteral("--format"),
                              format};
        if (GetParam().Scaled)
            arguments << QStringLiteral("--from")
                      << QStringLiteral("%1x%2")
                             .arg(FramePictureRect().width())
                             .arg(FramePictureRect().height());
        return arguments << QStringLiteral("--out") << out << Picture;
    }

    // The command line's banner of the model's frame.
    QImage OracleCut() const
    {
        return Rgb(
            CutOfPicture(ParseCommandLine(CutArguments(QStringLiteral("unused.png"))), Picture)
                .ToImage());
    }

    QByteArray OracleCutBytes() const
    {
        const QString out = Dir.filePath(QStringLiteral("oracle.jpg"));
        EXPECT_EQ(RunCommandLine(ParseCommandLine(CutArguments(out))), 0);
        return Contents(out);
    }

    // The command line's grid files, by name.
    QStringList OracleGrid(const QString& format) const
    {
        const QString out = Folder(QStringLiteral("oracle-") + format);
        EXPECT_EQ(RunCommandLine(ParseCommandLine(GridArguments(format, out))), 0);
        QStringList files;
        for (const QString& name : QDir(out).entryList(QDir::Files, QDir::Name))
            files << QDir(out).filePath(name);
        return files;
    }

    // The frame widget shows the model's rectangle at the zoom, and so does the status line.
    void ExpectShownAsModel() const
    {
        const double zoom = form1->ZoomControl().Zoom();
        const QRect frame = FramePictureRect();
        const TTrackBox* widget = form1->TrackBox1;
        const QPoint scroll(form1->ScrollBox1->HorzPosition(), form1->ScrollBox1->VertPosition());
        const QRect shown(scroll + widget->pos(), QSize(widget->Width(), widget->Height()));
        const QRect expected = PictureRectToView(frame, zoom);
        EXPECT_EQ(shown.topLeft(), expected.topLeft());
        EXPECT_EQ(shown.size(), expected.size().expandedTo(QSize(1, 1)));
        EXPECT_TRUE(form1->StatusLine1->FrameText().contains(
            QStringLiteral("(%1, %2)").arg(frame.x()).arg(frame.y())))
            << form1->StatusLine1->FrameText().toStdString();
    }

    QImage CutShown()
    {
        form1->Commands().CutFrame(false);
        return Rgb(form1->Commands().CurrentBanner().ToImage());
    }

    QString Picture;
    QString Proposed;
};

TEST_P(FrameTable, EveryCommandTakesTheModelsFrame)
{
    const double zoom = form1->ZoomControl().Zoom();
    SCOPED_TRACE(testing::Message() << "zoom " << zoom << (GetParam().Scaled ? " scaled" : ""));
    ExpectShownAsModel();
    {
        SCOPED_TRACE("cut");
        EXPECT_EQ(CutShown(), OracleCut());
        EXPECT_TRUE(form1->Banners().IsEmpty());
    }
    {
        SCOPED_TRACE("cut and store");
        form1->Commands().CutFrame(true);
        ASSERT_EQ(form1->Banners().Count(), 1);
        EXPECT_EQ(Rgb(form1->Banners().At(0).ToImage()), OracleCut());
    }
    {
        SCOPED_TRACE("save, and the proposed name");
        form1->ToolButton12Click();
        EXPECT_EQ(Proposed, ProposedSaveName(Picture, FramePictureRect().topLeft(), 1));
        EXPECT_EQ(Contents(Dir.filePath(QStringLiteral("saved.jpg"))), OracleCutBytes());
    }
    {
        SCOPED_TRACE("overview frame");
        form1->tbOverviewClick();
        TOverviewView* overview = form1->Overview()->View;
        EXPECT_EQ(overview->FrameOverviewRect(),
                  overview->Mapping().ToOverview(FramePictureRect()) & overview->rect());
    }
    {
        SCOPED_TRACE("find-frame");
        const QRect before = FramePictureRect();
        form1->ScrollBox1->SetHorzPosition(form1->ScrollBox1->HorzRange());
        form1->ScrollBox1->SetVertPosition(form1->ScrollBox1->VertRange());
        form1->tbFindFrameClick();
        EXPECT_EQ(FramePictureRect(), before);
        EXPECT_TRUE(form1->TrackBox1->geometry().intersects(form1->ScrollBox1->Client()->rect()));
        ExpectShownAsModel();
        EXPECT_EQ(CutShown(), OracleCut());
    }
    {
        SCOPED_TRACE("arrow nudge");
        const QRect before = FramePictureRect();
        form1->ScrollBox1->setFocus();
        QTest::keyClick(form1->ScrollBox1, Qt::Key_Right);
        QTest::keyClick(form1->ScrollBox1, Qt::Key_Down, Qt::ShiftModifier);
        EXPECT_EQ(FramePictureRect(), before.translated(1, 10));
        ExpectShownAsModel();
        EXPECT_EQ(CutShown(), OracleCut());
    }
    {
        SCOPED_TRACE("grid cut");
        const int before = form1->Banners().Count();
        form1->ToolButton6Click();
        const QStringList oracle = OracleGrid(QStringLiteral("bmp"));
        ASSERT_EQ(form1->Banners().Count(), before + kColumns * kRows);
        ASSERT_EQ(oracle.size(), kColumns * kRows);
        for (int i = 0; i < kColumns * kRows; ++i)
            EXPECT_EQ(Rgb(form1->Banners().At(before + i).ToImage()), Rgb(QImage(oracle[i]))) << i;
    }
    {
        SCOPED_TRACE("save all");
        // The store holds the grid alone, as the command line's folder does.
        form1->CutGrid(true);
        form1->SaveAllBanners();
        const QStringList oracle = OracleGrid(QStringLiteral("jpg"));
        const QDir window(Folder(QStringLiteral("window")));
        ASSERT_EQ(window.entryList(QDir::Files).size(), oracle.size());
        for (const QString& file : oracle)
            EXPECT_EQ(Contents(window.filePath(QFileInfo(file).fileName())), Contents(file))
                << file.toStdString();
    }
}

// 1/16, a quarter, a half, fit (a third here), two thirds, 1, 3/2, 2 and 8.
INSTANTIATE_TEST_SUITE_P(ZoomsAndModes, FrameTable,
                         ::testing::Values(TFrameCase{1.0 / 16, false}, TFrameCase{1.0 / 16, true},
                                           TFrameCase{0.25, false}, TFrameCase{0.25, true},
                                           TFrameCase{0.5, false}, TFrameCase{0.5, true},
                                           TFrameCase{kFit, false}, TFrameCase{kFit, true},
                                           TFrameCase{2.0 / 3, false}, TFrameCase{2.0 / 3, true},
                                           TFrameCase{1, false}, TFrameCase{1, true},
                                           TFrameCase{1.5, false}, TFrameCase{1.5, true},
                                           TFrameCase{2, false}, TFrameCase{2, true},
                                           TFrameCase{8, false}, TFrameCase{8, true}));

} // namespace FrameTableCases
