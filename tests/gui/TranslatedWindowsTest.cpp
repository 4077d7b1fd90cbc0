// Every window, dialog and question in English and in Japanese: no visible text of the
// other language, nothing clipped, and the C locale's choice showing the Japanese texts.
#include "gui/dialogs/SaveAllDialog.h"
#include "gui/dialogs/ShortcutsWindow.h"
#include "gui/support/ErrorDisplay.h"
#include "gui/toolbar/ToolButton.h"
#include "gui/windows/OverviewForm.h"
#include "i18n/Translation.h"
#include "tests/gui/AppFixture.h"
#include "tests/gui/SavedPictures.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QXmlStreamReader>

#include <functional>

// What a window shows: its texts, and the widgets too narrow for their text.
struct TShown {
    QStringList Texts;
    QStringList Clipped;
};

namespace {

void Collect(QWidget* top, TShown& shown)
{
    shown.Texts << top->windowTitle();
    QList<QWidget*> widgets = top->findChildren<QWidget*>();
    widgets.prepend(top);
    for (QWidget* widget : widgets) {
        if (!widget->isVisibleTo(top) && widget != top)
            continue;
        const QString name = QString::fromLatin1(widget->metaObject()->className()) +
                             QLatin1Char(' ') + widget->objectName();
        shown.Texts << widget->toolTip();
        for (const QAction* action : widget->actions())
            shown.Texts << action->text() << action->toolTip();
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            shown.Texts << label->text();
            if (!label->wordWrap() && !label->text().isEmpty() &&
                label->width() < label->minimumSizeHint().width())
                shown.Clipped << name + QStringLiteral(": ") + label->text();
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            shown.Texts << button->text();
            // A tool button's text is its hint; its icon is what it shows.
            const auto* tool = qobject_cast<QToolButton*>(button);
            const bool iconOnly = tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly;
            if (!iconOnly && !button->text().isEmpty() &&
                button->width() < button->minimumSizeHint().width())
                shown.Clipped << name + QStringLiteral(": ") + button->text();
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            for (int i = 0; i < combo->count(); ++i)
                shown.Texts << combo->itemText(i);
            if (combo->width() < combo->minimumSizeHint().width())
                shown.Clipped << name + QStringLiteral(": ") + combo->currentText();
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            shown.Texts << edit->placeholderText();
        } else if (auto* header = qobject_cast<QHeaderView*>(widget); header && header->model()) {
            for (int i = 0; i < header->count(); ++i)
                shown.Texts << header->model()->headerData(i, header->orientation()).toString();
        }
    }
    shown.Texts.removeAll(QString());
}

TShown Walk(QWidget* top)
{
    QApplication::processEvents();
    TShown shown;
    Collect(top, shown);
    return shown;
}

// Runs `open`, collecting and then dismissing (Escape's answer) every modal dialog it shows.
TShown ShownBy(const std::function<void()>& open)
{
    TShown shown;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        // A progress dialog is the scenario's own to read: dismissing it would cancel the
        // work, and the result would depend on when the timer fired.
        if (qobject_cast<QProgressDialog*>(modal))
            return;
        Collect(modal, shown);
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    });
    timer.start();
    open();
    timer.stop();
    return shown;
}

void Append(TShown& to, const TShown& from)
{
    to.Texts << from.Texts;
    to.Clipped << from.Clipped;
}

// The English catalogue's translations: text between the numbered arguments, where long
// enough to be the catalogue's and not a word any text could hold.
QStringList EnglishPieces()
{
    QFile file(QStringLiteral(ENGLISH_CATALOGUE));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList pieces;
    QXmlStreamReader xml(&file);
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.name() == QLatin1String("translation")) {
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            static const QRegularExpression between(QStringLiteral("%\\d|[\\r\\n\\[\\]]"));
            for (const QString& piece : text.split(between)) {
                // Words the Japanese text has too ("By Sorakumo with Qt") are not English.
                if (piece.trimmed().size() >= 8 && !source.contains(piece.trimmed()))
                    pieces << piece.trimmed();
            }
        }
    }
    EXPECT_GT(pieces.size(), 50);
    return pieces;
}

bool HasJapanese(const QString& text)
{
    static const QRegularExpression japanese(
        QStringLiteral("[\\x{3001}-\\x{30ff}\\x{3400}-\\x{9fff}\\x{ff01}-\\x{ffef}]"));
    return text.contains(japanese);
}

enum class TRunLanguage { English, Japanese, CLocale };

} // namespace

class TranslatedWindows;

struct TScenario {
    const char* Name;
    std::function<TShown(TranslatedWindows&)> Show;
};

void PrintTo(const TScenario& scenario, std::ostream* os)
{
    *os << scenario.Name;
}

class TranslatedWindows : public AppFixture, public testing::WithParamInterface<TScenario> {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // The real boxes, so that their buttons are seen too.
        SetMessageBoxHook({});
    }

    void TearDown() override
    {
        TSaveAllDialog::SetHook({});
        TSaveAllDialog::SetProgressHook({});
        AppFixture::TearDown();
        InstallLanguage(*QCoreApplication::instance(), TLanguage::Japanese);
    }

    TShown ShownIn(TRunLanguage language)
    {
        QCoreApplication& app = *QCoreApplication::instance();
        InstallLanguage(app, language == TRunLanguage::English    ? TLanguage::English
                             : language == TRunLanguage::Japanese ? TLanguage::Japanese
                                                                  : SystemLanguage());
        SetApplicationTitle(kApplicationTitle);
        RestartWindows();
        return GetParam().Show(*this);
    }

public:
    using AppFixture::Dir;
    using AppFixture::form1;
    using AppFixture::form2;
    using AppFixture::form3;

    // A picture loaded and two banners stored, one of them shown.
    void Prepare()
    {
        Load(Gradient(1600, 900));
        form1->ToolButton3->click();
        form1->ToolButton3->click();
        QApplication::processEvents();
    }
};

namespace {

const TScenario kScenarios[] = {
    {"MainWindow",
     [](TranslatedWindows& f) {
         f.Prepare();
         // At its narrowest the window still shows every item of the tool bar.
         f.form1->resize(f.form1->minimumSize());
         TShown shown = Walk(f.form1.get());
         for (QWidget* item : f.form1->ToolBar1->findChildren<QWidget*>())
             if (item->isVisible() && item->parentWidget() == f.form1->ToolBar1 &&
                 item->geometry().right() >= f.form1->ToolBar1->width())
                 shown.Clipped << QStringLiteral("tool bar item past the edge: ") +
                                      item->objectName();
         return shown;
     }},
    {"Preview",
     [](TranslatedWindows& f) {
         f.Prepare();
         f.form1->ToolButton9->click();
         return Walk(f.form2.get());
     }},
    {"Display",
     [](TranslatedWindows& f) {
         f.Prepare();
         f.form1->ToolButton2->click();
         return Walk(f.form3.get());
     }},
    {"Overview",
     [](TranslatedWindows& f) {
         f.Prepare();
         f.form1->tbOverview->click();
         return Walk(f.form1->Overview());
     }},
    {"MenusAndShortcuts",
     [](TranslatedWindows& f) {
         f.Prepare();
         TShown shown;
         for (QMenu* menu : f.form1->MainMenu1->findChildren<QMenu*>()) {
             emit menu->aboutToShow();
             Append(shown, Walk(menu));
         }
         f.form1->ShortcutsCommand->trigger();
         Append(shown, Walk(f.form1->ShortcutsWindow()));
         return shown;
     }},
    {"PlaceDialog",
     [](TranslatedWindows& f) {
         f.Prepare();
         f.form1->SetScaledFrame(true);
         return ShownBy([&] { f.form1->PlaceCommand->trigger(); });
     }},
    {"OpenDialog",
     [](TranslatedWindows& f) { return ShownBy([&] { f.form1->ToolButton1->click(); }); }},
    {"SaveDialog",
     [](TranslatedWindows& f) {
         f.Prepare();
         return ShownBy([&] { f.form1->ToolButton12->click(); });
     }},
    {"ColourDialog",
     [](TranslatedWindows& f) { return ShownBy([&] { f.form1->ToolButton13->click(); }); }},
    {"SaveAllDialog",
     [](TranslatedWindows& f) {
         f.Prepare();
         return ShownBy([&] { f.form1->ToolButton16->click(); });
     }},
    {"SaveAllProgressAndResult",
     [](TranslatedWindows& f) {
         f.Prepare();
         // A folder of each run's own: a full one would ask first.
         static int runs = 0;
         const QString out = f.Dir.filePath(QStringLiteral("out-%1").arg(++runs));
         TSaveAllDialog::SetHook([out](TSaveAllDialog& dialog) {
             dialog.Folder = out;
             dialog.BaseName = QStringLiteral("b");
             return true;
         });
         TShown progress;
         TSaveAllDialog::SetProgressHook(
             [&](QProgressDialog& dialog, qsizetype done, qsizetype total) {
                 if (done != 0)
                     return;
                 // Shown at once, and with the last label it will show, which must fit too.
                 dialog.setLabelText(kSaveAllProgress.arg(total).arg(total));
                 dialog.show();
                 Append(progress, Walk(&dialog));
             });
         TShown shown = ShownBy([&] { f.form1->ToolButton16->click(); });
         Append(shown, progress);
         EXPECT_FALSE(progress.Texts.isEmpty());
         return shown;
     }},
    {"ClearQuestion",
     [](TranslatedWindows& f) {
         f.Prepare();
         return ShownBy([&] { f.form1->ToolButton14->click(); });
     }},
    {"GridQuestion",
     [](TranslatedWindows& f) {
         f.Prepare();
         return ShownBy([&] { f.form1->ToolButton6->click(); });
     }},
    {"CloseQuestion",
     [](TranslatedWindows& f) {
         f.Prepare();
         return ShownBy([&] { f.form1->close(); });
     }},
    {"AboutBox",
     [](TranslatedWindows& f) { return ShownBy([&] { f.form1->ToolButton8->click(); }); }},
    {"OneFileError",
     [](TranslatedWindows& f) {
         return ShownBy([&] {
             f.form1->WMDropFiles({QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});
         });
     }},
    {"LoadError",
     [](TranslatedWindows& f) {
         return ShownBy([&] {
             Guarded([&] { f.form1->LoadPicture(f.Dir.filePath(QStringLiteral("none.jpg"))); });
         });
     }},
};

} // namespace

TEST_P(TranslatedWindows, NothingOfTheOtherLanguageAndNothingClipped)
{
    const TShown english = ShownIn(TRunLanguage::English);
    EXPECT_FALSE(english.Texts.isEmpty());
    for (const QString& text : english.Texts)
        EXPECT_FALSE(HasJapanese(text)) << "Japanese in English: " << text.toStdString();
    EXPECT_TRUE(english.Clipped.isEmpty()) << english.Clipped.join(QLatin1Char('\n')).toStdString();

    const TShown japanese = ShownIn(TRunLanguage::Japanese);
    for (const QString& piece : EnglishPieces())
        for (const QString& text : japanese.Texts)
            EXPECT_FALSE(text.contains(piece)) << "English in Japanese: " << text.toStdString()
                                               << " holds " << piece.toStdString();
    EXPECT_TRUE(japanese.Clipped.isEmpty())
        << japanese.Clipped.join(QLatin1Char('\n')).toStdString();

    // The tests run in the C locale: the program's classic Japanese.
    const TShown classic = ShownIn(TRunLanguage::CLocale);
    auto distinct = [](QStringList texts) {
        texts.sort();
        texts.removeDuplicates();
        return texts.join(QLatin1Char('\n')).toStdString();
    };
    EXPECT_EQ(distinct(classic.Texts), distinct(japanese.Texts));
}

INSTANTIATE_TEST_SUITE_P(EachWindow, TranslatedWindows, testing::ValuesIn(kScenarios),
                         [](const testing::TestParamInfo<TScenario>& info) {
                             return std::string(info.param.Name);
                         });

namespace {

// The count of unsaved banners and the program's name in each language's own words.
class TranslatedCounts : public AppFixture {
protected:
    void TearDown() override
    {
        AppFixture::TearDown();
        InstallLanguage(*QCoreApplication::instance(), TLanguage::Japanese);
    }
};

TEST_F(TranslatedCounts, TheCloseQuestionCountsInTheLanguagesPluralForms)
{
    const struct {
        TLanguage Language;
        int Banners;
        const char* Question;
    } cases[] = {
        {TLanguage::English, 1, "1 banner has not been saved. Quit anyway?"},
        {TLanguage::English, 2, "2 banners have not been saved. Quit anyway?"},
        {TLanguage::Japanese, 1, "保存していないバナーが 1 枚あります。終了しますか？"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Question);
        InstallLanguage(*QCoreApplication::instance(), c.Language);
        RestartWindows();
        QImage picture(800, 400, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        Load(picture);
        for (int i = 0; i < c.Banners; ++i)
            form1->ToolButton3->click();
        Boxes.clear();
        Answers = {TModalResult::Cancel};
        form1->close();
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0].Text, QString::fromUtf8(c.Question));
    }
}

// Where the Japanese text is not the program's own fixed one, the program is BannerCut.
TEST_F(TranslatedCounts, TheEnglishTitleIsBannerCut)
{
    InstallLanguage(*QCoreApplication::instance(), TLanguage::English);
    RestartWindows();
    EXPECT_EQ(form1->windowTitle(), QStringLiteral("BannerCut"));
    Boxes.clear();
    form1->ToolButton8->click();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_TRUE(Boxes[0].Text.startsWith(QStringLiteral("BannerCut ver.")))
        << Boxes[0].Text.toStdString();
}

} // namespace
