// Saving every stored banner through the main window, with the dialogs and boxes
// answered by the test.
#include "controls/SpinEdit.h"
#include "gui/dialogs/SaveAllDialog.h"
#include "gui/toolbar/ToolButton.h"
#include "gui/views/StatusLine.h"
#include "imaging/BmpCodec.h"
#include "imaging/JpegCodec.h"
#include "tests/gui/AppFixture.h"
#include "tests/gui/SavedPictures.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <algorithm>
#include <functional>
#include <optional>

namespace {

class SaveAll : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        Out = Dir.filePath(QStringLiteral("out"));
        ASSERT_TRUE(QDir().mkpath(Out));
        TSaveAllDialog::SetHook([this](TSaveAllDialog& dialog) {
            Offered.push_back({dialog.Folder, dialog.BaseName});
            if (!Confirm)
                return false;
            dialog.Folder = Folder.isNull() ? Out : Folder;
            dialog.BaseName = Base;
            dialog.Format = Format;
            if (Chosen)
                dialog.Options = *Chosen;
            return true;
        });
    }
    void TearDown() override
    {
        TSaveAllDialog::SetHook({});
        TSaveAllDialog::SetProgressHook({});
        AppFixture::TearDown();
    }

    // A columns x rows grid of 120 x 50 banners from a smooth picture.
    void CutGrid(int columns, int rows, QSize picture = {900, 400})
    {
        Load(Gradient(picture.width(), picture.height()));
        form1->SpinEdit1->SetValue(120);
        form1->SpinEdit2->SetValue(50);
        form1->SpinEdit3->SetValue(columns);
        form1->SpinEdit4->SetValue(rows);
        form1->CutGrid(false);
        ASSERT_EQ(form1->Banners().Count(), columns * rows);
    }

    // Every file in the output folder, hidden ones (temporaries) included.
    QStringList Files() const
    {
        return QDir(Out).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                                   QDir::Name);
    }

    QString OutPath(const char* name) const { return QDir(Out).filePath(QString::fromUtf8(name)); }

    // The file holds banner `index` of the store in the format.
    void ExpectBanner(const QString& path, int index, TBannerFormat format)
    {
        SCOPED_TRACE(path.toStdString());
        const QImage banner = form1->Banners().At(index).ToImage();
        QImage written;
        if (format == TBannerFormat::Jpeg)
            written = DecodeJpegFile(path);
        else if (format == TBannerFormat::Bmp)
            written = LoadBmpFile(path);
        else
            written = QImage(path, "PNG").convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(written.size(), banner.size());
        if (format == TBannerFormat::Jpeg)
            EXPECT_LE(LargestChannelDifference(written, banner), 6);
        else
            EXPECT_EQ(written, banner);
    }

    // "保存したファイル: written / total" in the last box.
    std::pair<int, int> Counted() const
    {
        const auto match = QRegularExpression(QStringLiteral("保存したファイル: (\\d+) / (\\d+)"))
                               .match(Boxes.back().Text);
        return match.hasMatch() ? std::pair{match.captured(1).toInt(), match.captured(2).toInt()}
                                : std::pair{-1, -1};
    }

    QString Out;
    std::vector<std::pair<QString, QString>> Offered;
    bool Confirm = true;
    QString Folder;
    QString Base = QStringLiteral("b");
    TBannerFormat Format = TBannerFormat::Png;
    std::optional<TExportOptions> Chosen; // the encoder's choices the "user" makes
};

TEST_F(SaveAll, EachFormatWritesTheStoreInOrderWithPaddedNumbers)
{
    CutGrid(4, 3);
    const struct {
        TBannerFormat format;
        const char* first;
        const char* last;
    } cases[] = {
        {TBannerFormat::Jpeg, "b_01.jpg", "b_12.jpg"},
        {TBannerFormat::Bmp, "b_01.bmp", "b_12.bmp"},
        {TBannerFormat::Png, "b_01.png", "b_12.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        QDir(Out).removeRecursively();
        QDir().mkpath(Out);
        Format = c.format;
        form1->ToolButton16->click();
        EXPECT_TRUE(Boxes.empty()) << "no question, no message";
        const QStringList files = Files();
        ASSERT_EQ(files.size(), 12);
        EXPECT_EQ(files.constFirst(), QString::fromUtf8(c.first));
        EXPECT_EQ(files.constLast(), QString::fromUtf8(c.last));
        for (int i = 0; i < 12; ++i)
            ExpectBanner(QDir(Out).filePath(files[i]), i, c.format);
        // How many files, where, and the first and last names.
        EXPECT_EQ(form1->StatusLine1->currentMessage(),
                  QStringLiteral("12 個のファイルを保存しました: ") +
                      QDir::toNativeSeparators(Out) + QStringLiteral(" (") +
                      QString::fromUtf8(c.first) + QStringLiteral(" … ") +
                      QString::fromUtf8(c.last) + QStringLiteral(")"));
    }
    // The dialog offered the picture's base name and, at first, the picture's folder.
    ASSERT_EQ(Offered.size(), 3u);
    EXPECT_EQ(Offered[0], std::pair(Dir.path(), QStringLiteral("picture")));
    EXPECT_EQ(Offered[1], std::pair(Out, QStringLiteral("picture")));
}

// The choices made in the dialog are what every file is written with, in its format.
TEST_F(SaveAll, TheDialogsChoicesReachEveryFile)
{
    CutGrid(2, 2);
    Format = TBannerFormat::Webp;
    Chosen = TExportOptions{.JpegQuality = 20, .WebpQuality = 35};
    form1->ToolButton16->click();
    const QStringList files = Files();
    ASSERT_EQ(files, QStringList({"b_1.webp", "b_2.webp", "b_3.webp", "b_4.webp"}));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Contents(QDir(Out).filePath(files[i])),
                  EncodeBanner(form1->Banners().At(i),
                               TExportOptions{.Format = TBannerFormat::Webp, .WebpQuality = 35}));
    EXPECT_EQ(form1->ExportOptions1.JpegQuality(), 20) << "kept for the next save";
}

TEST_F(SaveAll, ExistingNamesAskOnceNoWritesNothingYesReplacesAll)
{
    CutGrid(2, 2);
    for (const char* name : {"b_2.png", "b_4.png"}) {
        QFile file(OutPath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    Answers = {TModalResult::No};
    form1->ToolButton16->click();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Kind, TMessageKind::Confirmation);
    EXPECT_TRUE(Boxes[0].Text.contains(QStringLiteral("2 個"))) << Boxes[0].Text.toStdString();
    EXPECT_TRUE(Boxes[0].DefaultNo);
    EXPECT_EQ(Files(), (QStringList{QStringLiteral("b_2.png"), QStringLiteral("b_4.png")}));
    EXPECT_EQ(Contents(OutPath("b_2.png")), QByteArray("old"));

    Answers = {TModalResult::Yes};
    form1->ToolButton16->click();
    EXPECT_EQ(Boxes.size(), 2u);
    ASSERT_EQ(Files().size(), 4);
    for (int i = 0; i < 4; ++i)
        ExpectBanner(QDir(Out).filePath(Files()[i]), i, TBannerFormat::Png);
}

TEST_F(SaveAll, NothingIsWrittenWithoutBannersOrWithAnUnusableTarget)
{
    form1->ToolButton16->click();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, QStringLiteral("保存するバナーがありません"));
    EXPECT_TRUE(Offered.empty());

    CutGrid(2, 2);
    QFile(Dir.filePath(QStringLiteral("file"))).open(QIODevice::WriteOnly);
    const struct {
        const char* folder; // relative to the test folder; null: the output folder
        const char* base;
    } cases[] = {
        {"file", "b"},
        {nullptr, ""},
        {nullptr, "../b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base);
        Boxes.clear();
        Folder = c.folder ? Dir.filePath(QString::fromUtf8(c.folder)) : QString();
        Base = QString::fromUtf8(c.base);
        form1->ToolButton16->click();
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0].Kind, TMessageKind::Error);
        EXPECT_TRUE(Files().isEmpty());
        EXPECT_FALSE(QFile::exists(Dir.filePath(QStringLiteral("b_1.png"))));
    }
    // The dialog cancelled.
    Boxes.clear();
    Confirm = false;
    form1->ToolButton16->click();
    EXPECT_TRUE(Boxes.empty());
    EXPECT_TRUE(Files().isEmpty());
}

// A batch larger than the room left is refused with both figures, before the folder is
// made or anything written; with room, a missing folder is made, parents and all.
TEST_F(SaveAll, AMissingFolderIsMadeUnlessTheBatchCannotFit)
{
    CutGrid(2, 2);
    Folder = Dir.filePath(QStringLiteral("new/deeper"));
    SetDiskSpaceSource([](const QString&) { return TDiskSpace{1000, 4096}; });
    form1->ToolButton16->click();
    SetDiskSpaceSource({});
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Kind, TMessageKind::Error);
    EXPECT_TRUE(Boxes[0].Text.startsWith(QStringLiteral("保存先の空き容量が足りません。必要: 約 ")))
        << Boxes[0].Text.toStdString();
    EXPECT_TRUE(Boxes[0].Text.contains(QStringLiteral(" KB、空き: 1000 バイト")))
        << Boxes[0].Text.toStdString();
    EXPECT_TRUE(Boxes[0].Text.contains(Folder));
    EXPECT_FALSE(QFileInfo::exists(Dir.filePath(QStringLiteral("new"))));

    Boxes.clear();
    form1->ToolButton16->click();
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(QDir(Folder).entryList(QDir::Files),
              (QStringList{"b_1.png", "b_2.png", "b_3.png", "b_4.png"}));
}

TEST_F(SaveAll, CancelKeepsTheFinishedFilesAndNothingPartial)
{
    CutGrid(20, 20, {2000, 1000});
    bool checked = false;
    TSaveAllDialog::SetProgressHook([&](QProgressDialog& dialog, qsizetype done, qsizetype total) {
        if (done == 0) {
            // Shown only when the work takes longer than half a second, over the window.
            EXPECT_EQ(dialog.minimumDuration(), 500);
            EXPECT_EQ(dialog.windowModality(), Qt::WindowModal);
            EXPECT_EQ(dialog.maximum(), 400);
            EXPECT_EQ(total, 400);
            // Wide enough for the title beside the frame's buttons, and for the last label.
            QFont bold = dialog.font();
            bold.setBold(true);
            EXPECT_GE(dialog.width(),
                      QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()) + 100);
            EXPECT_GE(dialog.width(), QFontMetrics(dialog.font())
                                          .horizontalAdvance(QStringLiteral(
                                              "登録画像を保存しています: 400 / 400")));
            checked = true;
            return;
        }
        EXPECT_TRUE(dialog.labelText().contains(QStringLiteral("%1 / 400").arg(done)));
        // The user presses the dialog's cancel button.
        if (auto* button = dialog.findChild<QPushButton*>(); button && !dialog.wasCanceled())
            button->click();
    });
    form1->ToolButton16->click();
    EXPECT_TRUE(checked);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Kind, TMessageKind::Plain);
    EXPECT_TRUE(Boxes[0].Text.startsWith(QStringLiteral("保存を中止しました")));
    const auto [written, total] = Counted();
    EXPECT_EQ(total, 400);
    EXPECT_GE(written, 1);
    EXPECT_LT(written, 400);
    // Exactly the files said, each complete; no temporary file.
    const QStringList files = Files();
    EXPECT_EQ(files.size(), written);
    for (const QString& name : files) {
        ASSERT_TRUE(QRegularExpression(QStringLiteral("^b_\\d{3}\\.png$")).match(name).hasMatch())
            << name.toStdString();
        ExpectBanner(QDir(Out).filePath(name), name.mid(2, 3).toInt() - 1, TBannerFormat::Png);
    }
}

TEST_F(SaveAll, AFailedFileStopsTheBatchAndSaysWhichAndWhy)
{
    CutGrid(4, 3);
    // A folder where a file should go: the replace fails there, for any user.
    ASSERT_TRUE(QDir(Out).mkdir(QStringLiteral("b_05.png")));
    form1->ToolButton16->click(); // the fixture answers Yes to the replace question
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[1].Kind, TMessageKind::Error);
    EXPECT_TRUE(Boxes[1].Text.contains(OutPath("b_05.png"))) << Boxes[1].Text.toStdString();
    const auto [written, total] = Counted();
    EXPECT_EQ(total, 12);
    EXPECT_LT(written, 12);
    // Apart from the folder in the way, the files said, each complete.
    QStringList files = Files();
    files.removeAll(QStringLiteral("b_05.png"));
    EXPECT_EQ(files.size(), written);
    for (const QString& name : files)
        ExpectBanner(QDir(Out).filePath(name), name.mid(2, 2).toInt() - 1, TBannerFormat::Png);
}

// Closing the main window asks while stored banners are not all written by a save all.
TEST_F(SaveAll, ClosingAsksOnlyWhileStoredBannersAreUnsaved)
{
    using enum TModalResult;
    using TStep = std::function<void()>;
    const TStep grid = [this] { CutGrid(2, 2); };
    const TStep saveAll = [this] { form1->ToolButton16->click(); };
    const TStep cutAndStore = [this] { form1->ToolButton3->click(); };
    const TStep cutOnly = [this] { form1->ToolButton2->click(); };
    const TStep clear = [this] { form1->ToolButton14->click(); };
    const TStep undo = [this] { form1->Recorder().Undo(); };
    const TStep redo = [this] { form1->Recorder().Redo(); };
    const TStep declineDialog = [this] { Confirm = false; };
    // A missing folder is made, so a file stands where the folder should be.
    const TStep blockedFolder = [this] {
        Folder = Dir.filePath(QStringLiteral("blocked"));
        QFile file(Folder);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    const struct {
        const char* name;
        std::vector<TStep> steps;
        std::vector<TModalResult> answers; // to the question
        int asked;                         // the number in the question; 0: no question
        bool closes;
        int files; // in the output folder at the end
    } cases[] = {
        {"nothing stored", {cutOnly}, {}, 0, true, 0},
        {"quit", {grid}, {No}, 4, true, 0},
        {"cancel", {grid}, {Cancel}, 4, false, 0},
        {"save all", {grid}, {Yes}, 4, true, 4},
        {"save all declined in its dialog", {grid, declineDialog}, {Yes}, 4, false, 0},
        {"save all failing", {grid, blockedFolder}, {Yes}, 4, false, 0},
        {"all saved", {grid, saveAll}, {}, 0, true, 4},
        {"one stored since", {grid, saveAll, cutAndStore}, {Cancel}, 1, false, 4},
        {"cleared since", {grid, saveAll, clear}, {}, 0, true, 4},
        {"cleared and cut again", {grid, saveAll, clear, grid}, {No}, 4, true, 4},
        {"one stored since, undone", {grid, saveAll, cutAndStore, undo}, {}, 0, true, 4},
        {"one undone and redone", {grid, saveAll, cutAndStore, undo, redo}, {Cancel}, 1, false, 4},
        {"the saved grid undone", {grid, saveAll, undo}, {}, 0, true, 4},
        // Banners put back by undoing a clear count as unsaved.
        {"cleared since, undone", {grid, saveAll, clear, undo}, {Cancel}, 4, false, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RestartWindows();
        QDir(Out).removeRecursively();
        QDir().mkpath(Out);
        Confirm = true;
        Folder = QString();
        for (const TStep& step : c.steps)
            step();
        Boxes.clear();
        Answers = c.answers;
        const QString question =
            QStringLiteral("保存していないバナーが %1 枚あります。終了しますか？").arg(c.asked);
        EXPECT_EQ(form1->close(), c.closes);
        EXPECT_EQ(form1->isVisible(), !c.closes);
        const auto asked = std::find_if(Boxes.begin(), Boxes.end(), [&](const TMessageRequest& b) {
            return b.Text == question;
        });
        ASSERT_EQ(asked != Boxes.end(), c.asked > 0);
        if (c.asked > 0) {
            EXPECT_EQ(asked, Boxes.begin()) << "asked first";
            EXPECT_EQ(asked->YesText, QStringLiteral("すべて保存"));
            EXPECT_EQ(asked->NoText, QStringLiteral("終了"));
            EXPECT_TRUE(asked->YesNo && asked->WithCancel);
        } else {
            EXPECT_TRUE(Boxes.empty());
        }
        EXPECT_EQ(Files().size(), c.files);
    }
}

// A close asked for during a save all waits for the batch, then closes as it would
// have before: at once when everything got written, with the question otherwise.
TEST_F(SaveAll, ClosingDuringSaveAllWaitsForTheBatch)
{
    for (const bool cancelBatch : {false, true}) {
        SCOPED_TRACE(cancelBatch);
        RestartWindows();
        QDir(Out).removeRecursively();
        QDir().mkpath(Out);
        CutGrid(20, 20, {2000, 1000});
        Boxes.clear();
        Answers = {TModalResult::OK, TModalResult::Cancel};
        bool closedDuringBatch = true;
        TSaveAllDialog::SetProgressHook([&](QProgressDialog& dialog, qsizetype done, qsizetype) {
            if (done == 0)
                closedDuringBatch = form1->close();
            else if (auto* button = dialog.findChild<QPushButton*>();
                     cancelBatch && button && !dialog.wasCanceled())
                button->click();
        });
        QSignalSpy closed(form1.get(), &TForm1::Closed);
        form1->ToolButton16->click();
        EXPECT_FALSE(closedDuringBatch);
        if (!cancelBatch) {
            EXPECT_EQ(Files().size(), 400);
            EXPECT_TRUE(Boxes.empty());
            EXPECT_EQ(closed.count(), 1);
            EXPECT_FALSE(form1->isVisible());
        } else {
            ASSERT_EQ(Boxes.size(), 2u);
            EXPECT_TRUE(Boxes[0].Text.startsWith(QStringLiteral("保存を中止しました")));
            EXPECT_EQ(Boxes[1].Text,
                      QStringLiteral("保存していないバナーが 400 枚あります。終了しますか？"));
            EXPECT_EQ(closed.count(), 0);
            EXPECT_TRUE(form1->isVisible());
        }
    }
}

} // namespace
