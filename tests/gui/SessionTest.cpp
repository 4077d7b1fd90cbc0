// A long working session of random commands through the main window: nothing
// may pile up. In the sanitizer build LeakSanitizer also checks at exit that
// nothing was lost.
#include "controls/SpinEdit.h"
#include "controls/TrackBox.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/toolbar/ToolButton.h"
#include "gui/views/ScrollBox.h"
#include "tests/gui/AppFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <random>

#if defined(__SANITIZE_ADDRESS__)
// From AddressSanitizer's allocator interface (g++ ships the library, not its header).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

// Bytes the program holds on the heap now.
std::size_t HeapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

QImage Pattern(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 7 + seed) & 255, (y * 5 + seed) & 255, (x ^ y) & 255));
    return image;
}

class Session : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // Saves go to memory where there is a tmpfs: a session makes hundreds of them.
        if (QFileInfo(QStringLiteral("/dev/shm")).isWritable())
            SaveDir = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/bannercut-XXXXXX"));
        else
            SaveDir = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(SaveDir->isValid());

        // Pictures of each kind the open command takes, a broken one and a missing one.
        ASSERT_TRUE(Pattern(120, 90, 1).save(Dir.filePath("a.jpg"), "JPEG"));
        ASSERT_TRUE(Pattern(70, 160, 2).save(Dir.filePath("b.bmp"), "BMP"));
        ASSERT_TRUE(Pattern(40, 30, 3).save(Dir.filePath("c.png"), "PNG"));
        QFile broken(Dir.filePath("broken.jpg"));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write(QByteArray("\xFF\xD8\xFF\xDB\x00\x43garbage", 13));
        broken.close();
        Pictures = {Dir.filePath("a.jpg"), Dir.filePath("b.bmp"), Dir.filePath("c.png"),
                    Dir.filePath("broken.jpg"), Dir.filePath("missing.bmp")};

        // Every box and dialog is answered at random; nothing is kept of them.
        SetMessageBoxHook([this](const TMessageRequest& request) {
            if (!request.YesNo)
                return TModalResult::OK;
            return Coin(Random) ? TModalResult::Yes : TModalResult::No;
        });
        TOpenPictureDialog::SetHook([this](TOpenPictureDialog& dialog) {
            dialog.FileName = Pictures[Pick(Pictures.size())];
            return Pick(8) != 0;
        });
        TSavePictureDialog::SetHook([this](TSavePictureDialog& dialog) {
            static const char* const names[] = {"banner", "banner.jpg", "banner.bmp", "other.jpeg"};
            dialog.FileName = SaveDir->filePath(QString::fromLatin1(names[Pick(4)]));
            dialog.FilterIndex = 1 + int(Pick(2));
            return Pick(8) != 0;
        });
    }

    void TearDown() override
    {
        TOpenPictureDialog::SetHook({});
        TSavePictureDialog::SetHook({});
        AppFixture::TearDown();
    }

    std::size_t Pick(std::size_t count)
    {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(Random);
    }
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(Random); }

    // One random command, as the user would give it.
    void RandomCommand()
    {
        TForm1& f = *form1;
        const std::function<void()> commands[] = {
            [&] { f.ToolButton1->click(); }, // open
            [&] { f.ToolButton2->click(); }, // cut
            [&] { f.ToolButton3->click(); }, // cut and store
            [&] { f.ToolButton3->click(); },
            [&] { // grid
                f.SpinEdit3->SetValue(Between(1, 4));
                f.SpinEdit4->SetValue(Between(1, 4));
                f.ToolButton6->click();
            },
            [&] { f.tbDecPhotoNo->click(); }, // browse
            [&] { f.tbIncPhotoNo->click(); },
            [&] { f.SpinEdit5->SetValue(Between(0, f.Banners().Count() + 1)); },
            [&] { f.ToolButton15->click(); }, // random banner
            [&] { f.ToolButton14->click(); }, // clear
            [&] { f.ToolButton12->click(); }, // save
            [&] { f.ToolButton9->click(); },  // display window
            [&] {                             // banner size
                f.SpinEdit1->SetValue(Between(-2, 90));
                f.SpinEdit2->SetValue(Between(-2, 60));
            },
            [&] { // frame and scroll
                const int left = Between(-20, 150);
                const int top = Between(-20, 150);
                f.Frame().SetFramePictureRect(QRect(
                    QPoint(f.ScrollBox1->HorzPosition() + left, f.ScrollBox1->VertPosition() + top),
                    f.Frame().FramePictureRect().size()));
                f.ScrollBox1->SetHorzPosition(Between(0, 100));
                f.ScrollBox1->SetVertPosition(Between(0, 100));
            },
        };
        commands[Pick(std::size(commands))]();
    }

    // The store emptied and a known picture loaded, so that two states compare.
    void SettleAt(const QString& picture)
    {
        form1->LoadPicture(picture);
        ClearStore();
        QApplication::processEvents();
    }
    void ClearStore()
    {
        SetMessageBoxHook([](const TMessageRequest&) { return TModalResult::Yes; });
        form1->ToolButton14->click();
        SetMessageBoxHook([this](const TMessageRequest& request) {
            if (!request.YesNo)
                return TModalResult::OK;
            return Coin(Random) ? TModalResult::Yes : TModalResult::No;
        });
    }

    std::unique_ptr<QTemporaryDir> SaveDir;
    QStringList Pictures;
    std::minstd_rand Random{20261217};
    std::bernoulli_distribution Coin;
};

TEST_F(Session, TenThousandRandomCommandsLeaveTheHeapWhereItWas)
{
    // A first round reaches every command once, so that what Qt creates on first
    // use (fonts, image handlers, window resources) is there before the measure.
    for (int i = 0; i < 300; ++i) {
        RandomCommand();
        QApplication::processEvents();
    }
    SettleAt(Pictures[0]);
    const std::size_t before = HeapInUse();

    for (int i = 0; i < 10000; ++i) {
        RandomCommand();
        if (i % 10 == 0)
            QApplication::processEvents();
    }
    SettleAt(Pictures[0]);
    const std::size_t after = HeapInUse();

    EXPECT_EQ(form1->Banners().Count(), 0);
    EXPECT_LT(after, before + (std::size_t(4) << 20))
        << "heap grew from " << before << " to " << after << " bytes";
}

} // namespace
