// The size drop-down beside the banner size boxes: choosing a size, saving and removing
// the user's own sizes, and keeping them in the settings file.
#include "tests/gui/AppFixture.h"

#include "controls/SpinEdit.h"
#include "controls/TrackBox.h"
#include "gui/dialogs/InputPrompts.h"
#include "gui/toolbar/SizePresetBox.h"
#include "gui/views/StatusLine.h"

#include <QFile>

namespace {

// Records every size the frame is given, as its resize events tell.
class TResizeRecorder : public QObject {
public:
    explicit TResizeRecorder(QWidget* watched) { watched->installEventFilter(this); }
    std::vector<QSize> Sizes;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            Sizes.push_back(static_cast<QResizeEvent*>(event)->size());
        return false;
    }
};

class SizePresets : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        SetInputHook([this](const TInputRequest& request) -> std::optional<QString> {
            Questions.push_back(request);
            if (InputAnswers.empty())
                return std::nullopt;
            const std::optional<QString> answer = InputAnswers.front();
            InputAnswers.erase(InputAnswers.begin());
            return answer;
        });
    }
    void TearDown() override
    {
        SetInputHook({});
        AppFixture::TearDown();
    }

    TSizePresetBox& Box() const { return *form1->SizePresetBox1; }

    // Picks the entry of this text as the user does.
    void Choose(const QString& text)
    {
        const int index = Box().findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        emit Box().activated(index);
    }

    QStringList Entries() const
    {
        QStringList texts;
        for (int i = 0; i < Box().count(); ++i)
            texts.append(Box().itemText(i));
        return texts;
    }

    QByteArray SettingsBytes() const
    {
        QFile file(SettingsFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::vector<TInputRequest> Questions;
    std::vector<std::optional<QString>> InputAnswers;
};

TEST_F(SizePresets, TheBuiltInSizesThenTheCommandsAndTheEntryOfTheCurrentSize)
{
    const QStringList entries = Entries();
    const QStringList expected = {
        "サイズ…",
        "ヘッダー (1500 × 500)",
        "プロフィールバナー (1584 × 396)",
        "ページカバー (820 × 312)",
        "チャンネルアート (2560 × 1440)",
        "リンクプレビュー (1200 × 630)",
        "フル HD (1920 × 1080)",
        "リーダーボード (728 × 90)",
        "レクタングル (中) (300 × 250)",
        "既定 (600 × 200)",
        "", // separator
        "現在のサイズを登録…",
        "登録したサイズを削除…",
    };
    EXPECT_EQ(entries, expected);
    // Nothing to remove yet.
    EXPECT_FALSE(Box().model()->flags(Box().model()->index(Box().count() - 1, 0)) &
                 Qt::ItemIsEnabled);
    EXPECT_EQ(Box().currentText(), QStringLiteral("既定 (600 × 200)"));
    // Typing follows: a known size shows its entry, any other the neutral one.
    form1->SpinEdit1->SetText(QStringLiteral("820"));
    form1->SpinEdit2->SetText(QStringLiteral("312"));
    EXPECT_EQ(Box().currentText(), QStringLiteral("ページカバー (820 × 312)"));
    form1->SpinEdit2->SetText(QStringLiteral("31"));
    EXPECT_EQ(Box().currentText(), QStringLiteral("サイズ…"));
    // Choosing the neutral entry changes nothing.
    Choose(QStringLiteral("サイズ…"));
    EXPECT_EQ(form1->TrackBox1->Height(), 31);
}

// Both boxes take the size, and the frame is resized once, straight to it: one repaint
// and one status-line update, no size in between.
TEST_F(SizePresets, ChoosingASizeIsOneChangeOfTheFrame)
{
    const TResizeRecorder frame(form1->TrackBox1);
    Choose(QStringLiteral("ヘッダー (1500 × 500)"));
    EXPECT_EQ(frame.Sizes, std::vector<QSize>{QSize(1500, 500)});
    EXPECT_EQ(form1->SpinEdit1->Value(), 1500);
    EXPECT_EQ(form1->SpinEdit2->Value(), 500);
    EXPECT_EQ(form1->TrackBox1->Width(), 1500);
    EXPECT_EQ(form1->TrackBox1->Height(), 500);
    EXPECT_TRUE(form1->StatusLine1->FrameText().contains(QStringLiteral("1500")))
        << form1->StatusLine1->FrameText().toStdString();
    EXPECT_EQ(Box().currentText(), QStringLiteral("ヘッダー (1500 × 500)"));
    // The same for a typed size's one box: one change, as before.
    form1->SpinEdit2->SetValue(90);
    EXPECT_EQ(frame.Sizes, (std::vector<QSize>{QSize(1500, 500), QSize(1500, 90)}));
}

TEST_F(SizePresets, SavedSizesAreListedKeptAndComeBackWithOddNames)
{
    const QString odd = QStringLiteral("見出し=1; [横長] 😀 100%");
    form1->SetBannerSize(640, 360);
    InputAnswers = {QStringLiteral("  ") + odd + QStringLiteral(" ")};
    Choose(QStringLiteral("現在のサイズを登録…"));
    ASSERT_EQ(Questions.size(), 1u);
    EXPECT_TRUE(Questions[0].Label.contains(QStringLiteral("640 × 360")));
    form1->SetBannerSize(1000, 300);
    InputAnswers = {QStringLiteral("Shop")};
    Choose(QStringLiteral("現在のサイズを登録…"));
    const TSizePreset expectedOdd{odd.toStdString(), {640, 360}};
    EXPECT_EQ(form1->SavedSizes(), (std::vector<TSizePreset>{expectedOdd, {"Shop", {1000, 300}}}));
    EXPECT_EQ(Box().currentText(), QStringLiteral("Shop (1000 × 300)"));
    ASSERT_TRUE(form1->close());

    RestartWindows();
    EXPECT_EQ(form1->SavedSizes(), (std::vector<TSizePreset>{expectedOdd, {"Shop", {1000, 300}}}));
    const QStringList entries = Entries();
    EXPECT_EQ(entries.mid(11, 3), (QStringList{odd + QStringLiteral(" (640 × 360)"),
                                               QStringLiteral("Shop (1000 × 300)"), QString()}));
    Choose(odd + QStringLiteral(" (640 × 360)"));
    EXPECT_EQ(form1->TrackBox1->Width(), 640);
    EXPECT_EQ(form1->TrackBox1->Height(), 360);
    EXPECT_EQ(Box().currentText(), odd + QStringLiteral(" (640 × 360)"));
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(SizePresets, ASavedNameIsReplacedOnlyAfterYes)
{
    InputAnswers = {QStringLiteral("Shop")};
    Choose(QStringLiteral("現在のサイズを登録…"));
    form1->SetBannerSize(700, 100);
    InputAnswers = {QStringLiteral("Shop"), QStringLiteral("Shop")};
    Answers = {TModalResult::No, TModalResult::Yes};
    Choose(QStringLiteral("現在のサイズを登録…"));
    EXPECT_EQ(form1->SavedSizes(), (std::vector<TSizePreset>{{"Shop", {600, 200}}}));
    Choose(QStringLiteral("現在のサイズを登録…"));
    EXPECT_EQ(form1->SavedSizes(), (std::vector<TSizePreset>{{"Shop", {700, 100}}}));
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[0].Kind, TMessageKind::Confirmation);
    // Chosen, a saved size as large as a built-in one is the entry shown.
    form1->SetBannerSize(600, 200);
    EXPECT_EQ(Box().currentText(), QStringLiteral("既定 (600 × 200)"));
    InputAnswers = {QStringLiteral("Same")};
    Choose(QStringLiteral("現在のサイズを登録…"));
    form1->SetBannerSize(1, 1);
    Choose(QStringLiteral("Same (600 × 200)"));
    EXPECT_EQ(Box().currentText(), QStringLiteral("Same (600 × 200)"));
    EXPECT_EQ(Boxes[0].Text, QStringLiteral("「Shop」はすでに登録されています (600 × 200)。"
                                            "700 × 100 に置き換えますか？"));
}

TEST_F(SizePresets, NamesAndSizesThatCannotBeSavedAreRefusedWithTheReason)
{
    const std::pair<QString, QString> refused[] = {
        {QStringLiteral("   "), QStringLiteral("名前を入力してください。")},
        {QString(65, QChar(u'字')), QStringLiteral("名前は 64 文字までにしてください。")},
        {QStringLiteral("a\tb"), QStringLiteral("名前に改行やタブなどの制御文字は使えません。")},
        {QStringLiteral("800x600"), QStringLiteral("数字と x だけの名前は使えません")},
        {QStringLiteral("Header"), QStringLiteral("「Header」は組み込みのサイズの名前です。")},
    };
    for (const auto& [name, message] : refused) {
        SCOPED_TRACE(name.toStdString());
        Boxes.clear();
        InputAnswers = {name};
        Choose(QStringLiteral("現在のサイズを登録…"));
        ASSERT_EQ(ErrorTexts().size(), 1u);
        EXPECT_TRUE(ErrorTexts()[0].startsWith(message)) << ErrorTexts()[0].toStdString();
    }
    // A cancelled question, and a size the boxes hold that no banner has.
    Boxes.clear();
    Choose(QStringLiteral("現在のサイズを登録…"));
    form1->SpinEdit1->SetValue(0);
    Choose(QStringLiteral("現在のサイズを登録…"));
    ASSERT_EQ(ErrorTexts().size(), 1u);
    EXPECT_EQ(
        ErrorTexts()[0],
        QStringLiteral("バナーサイズ 0 × 200 は登録できません (幅と高さは各 1〜65500 ピクセル)。"));
    EXPECT_TRUE(form1->SavedSizes().empty());

    // At most kMaxSavedSizes.
    Boxes.clear();
    for (std::size_t i = 0; i <= kMaxSavedSizes; ++i) {
        form1->SetBannerSize(int(i) + 1, 10);
        InputAnswers = {QStringLiteral("n%1").arg(i)};
        Choose(QStringLiteral("現在のサイズを登録…"));
    }
    EXPECT_EQ(form1->SavedSizes().size(), kMaxSavedSizes);
    ASSERT_EQ(ErrorTexts().size(), 1u);
    EXPECT_TRUE(ErrorTexts()[0].startsWith(QStringLiteral("登録できるサイズは 50 個までです。")));
}

TEST_F(SizePresets, RemovingAsksWhichSavedSize)
{
    for (const char* name : {"A", "B"}) {
        InputAnswers = {QString::fromLatin1(name)};
        Choose(QStringLiteral("現在のサイズを登録…"));
        form1->SetBannerSize(300, 100);
    }
    Questions.clear();
    InputAnswers = {std::nullopt, QStringLiteral("A (600 × 200)")};
    Choose(QStringLiteral("登録したサイズを削除…"));
    EXPECT_EQ(form1->SavedSizes().size(), 2u);
    Choose(QStringLiteral("登録したサイズを削除…"));
    ASSERT_EQ(Questions.size(), 2u);
    EXPECT_EQ(Questions[1].Items,
              (QStringList{QStringLiteral("A (600 × 200)"), QStringLiteral("B (300 × 100)")}));
    EXPECT_EQ(form1->SavedSizes(), (std::vector<TSizePreset>{{"B", {300, 100}}}));
    EXPECT_EQ(Box().findText(QStringLiteral("A (600 × 200)")), -1);
    // The box shows the current size again, not the command.
    EXPECT_EQ(Box().currentText(), QStringLiteral("B (300 × 100)"));
    ASSERT_TRUE(form1->close());
    EXPECT_TRUE(SettingsBytes().contains("SizePresets=B:300x100\r\n"));
}

// Entries of the settings file that do not read whole are left out of the list; the file
// keeps them until the list is changed, and a file without the key gets none.
TEST_F(SizePresets, OddEntriesInTheSettingsFileAreSkipped)
{
    ASSERT_TRUE(form1->close());
    StopWindows();
    EXPECT_FALSE(SettingsBytes().contains("SizePresets"));
    const QByteArray line =
        "SizePresets=Good:10x20;Good:30x40;Zero:0x5;Big:70000x1;Text:axb;header:1x1;"
        "123:4x4;%ZZ:1x1;%E8%A6%8B:15x25;;A Space:1x1;%0A:1x1\r\n";
    const QByteArray text = line + SettingsBytes();
    QFile file(SettingsFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();

    StartWindows();
    EXPECT_EQ(form1->SavedSizes(),
              (std::vector<TSizePreset>{{"Good", {10, 20}}, {"見", {15, 25}}}));
    ASSERT_TRUE(form1->close());
    EXPECT_TRUE(SettingsBytes().contains(line));
}

// The drop-down sits after the size boxes (the narrowest window shows it whole: see
// Windows.EveryCommandCanBeClickedAtTheNarrowestWidth); its list opens as wide as its
// longest entry, however narrow the box.
TEST_F(SizePresets, SitsBesideTheSizeBoxesAndOpensAsWideAsItsEntries)
{
    EXPECT_LT(form1->SpinEdit2->x(), Box().x());
    EXPECT_LT(Box().x(), form1->ToolButton2->x());
    Box().showPopup();
    EXPECT_GE(Box().view()->width(), Box().view()->fontMetrics().horizontalAdvance(
                                         QStringLiteral("プロフィールバナー (1584 × 396)")));
    Box().hidePopup();
}

} // namespace
