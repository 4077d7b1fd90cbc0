// The main window's cutting, banner store, browsing and saving commands.
#include "gui/mainwindow/Form1.h"

#include "core/BannerError.h"
#include "export/BannerExport.h"
#include "imaging/BmpCodec.h"
#include "gui/support/BusyCursor.h"
#include "core/CutGeometry.h"
#include "gui/support/ErrorDisplay.h"
#include "export/FileNames.h"
#include "fileio/FileBatch.h"
#include "imaging/ImageWriting.h"
#include "gui/windows/Form3.h"
#include "gui/views/ImageView.h"
#include "imaging/JpegCodec.h"
#include "gui/dialogs/Prompts.h"
#include "controls/Saturated.h"
#include "export/SaveTarget.h"
#include "gui/views/ScrollBox.h"
#include "controls/SpinEdit.h"
#include "gui/views/StatusLine.h"
#include "gui/toolbar/ToolButton.h"
#include "controls/TrackBox.h"

#include <QFileInfo>
#include <algorithm>

namespace {

const QString kClearQuestion = QStringLiteral("登録した画像をクリアしますか？");
const QString kGridQuestion = QStringLiteral("格子状に区切って画像登録をします");
const QString kOverwriteQuestion =
    QStringLiteral("すでに同じファイル名が存在しますが保存しますか？");
// The second line of the grid count error: what the user can do about it.
constexpr char kGridCountHint[] = "列数と行数は 2 以上にしてください";
const QString kNothingToSaveMessage = QStringLiteral("保存するバナーがありません");

int TagOf(const QObject* sender)
{
    const auto* button = qobject_cast<const TToolButton*>(sender);
    return button ? button->Tag() : 0;
}

} // namespace

void TForm1::ConnectBannerHandlers()
{
    const auto onClick = [this](TToolButton* button, auto handler) {
        connect(button, &QToolButton::clicked, this,
                [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
    };
    const auto onClickWithSender = [this](TToolButton* button, void (TForm1::*handler)(QObject*)) {
        connect(button, &QToolButton::clicked, this, [this, button, handler] {
            Guarded([this, button, handler] { (this->*handler)(button); });
        });
    };
    onClickWithSender(ToolButton2, &TForm1::ToolButton2Click);
    onClickWithSender(ToolButton3, &TForm1::ToolButton2Click);
    onClick(ToolButton6, &TForm1::ToolButton6Click);
    onClick(ToolButton14, &TForm1::ToolButton14Click);
    onClickWithSender(tbDecPhotoNo, &TForm1::tbIncPhotoNoClick);
    onClickWithSender(tbIncPhotoNo, &TForm1::tbIncPhotoNoClick);
    onClick(ToolButton15, &TForm1::ToolButton15Click);
    onClick(ToolButton9, &TForm1::ToolButton9Click);
    onClick(ToolButton13, &TForm1::ToolButton13Click);
    onClick(ToolButton12, &TForm1::ToolButton12Click);
    onClick(ToolButton16, &TForm1::ToolButton16Click);
    connect(SpinEdit5, &TSpinEdit::OnChange, this,
            [this](QObject*) { Guarded([this] { SpinEdit5Change(); }); });
}

TBanner TForm1::CutBanner(int X, int Y, int Width, int Height, bool Store)
{
    // Parts outside the picture, and the whole banner before any picture is
    // loaded, are white. A size of 0 or less throws before anything changes.
    TBanner banner = ::CutBanner(FSourceBitmap, X, Y, Width, Height);
    if (Store)
        FBanners.Add(banner);
    UpdateBannerNavigation();
    return banner;
}

void TForm1::ToolButton2Click(QObject* Sender)
{
    const bool store = TagOf(Sender) == 1;
    // The frame sits on the visible area; the scroll positions make it picture coordinates.
    const int x = ScrollBox1->HorzPosition() + TrackBox1->Left();
    const int y = ScrollBox1->VertPosition() + TrackBox1->Top();
    // The size comes from the boxes, not from the frame.
    const int width = SpinEdit1->Value();
    const int height = SpinEdit2->Value();
    const TBanner banner = CutBanner(x, y, width, height, store);
    // An unstored cut replaces the display, while the box still names the last stored banner.
    Form3->ShowBanner(banner);
    if (!Form3->isVisible()) {
        Form3->show();
        Form3->raise();
    }
}

void TForm1::UpdateBannerNavigation()
{
    const int count = FBanners.Count();
    SpinEdit5->SetMinValue(1);
    SpinEdit5->SetMaxValue(count);
    SpinEdit5->setEnabled(count > 1);
    tbDecPhotoNo->setEnabled(SpinEdit5->isEnabled());
    tbIncPhotoNo->setEnabled(SpinEdit5->isEnabled());
    // With an empty store the range 1..0 clamps to 1. When the text changes, the
    // box's change event shows the last stored banner.
    SpinEdit5->SetValue(count);
    StatusLine1->SetBannerCount(count);
}

void TForm1::ShowBanner(int Index)
{
    // Showing by position never reports anything: an index outside the store shows nothing.
    try {
        const std::optional<TBanner> banner = FBanners.TryAt(Index);
        if (!banner)
            return;
        Form3->ShowBanner(*banner);
        if (!Form3->isVisible())
            Form3->show();
    } catch (...) {
    }
}

void TForm1::SpinEdit5Change()
{
    ShowBanner(SaturatedAdd(SpinEdit5->Value(), -1));
}

void TForm1::tbIncPhotoNoClick(QObject* Sender)
{
    // The box clamps to 1..count: at either end its text stays and nothing is shown.
    SpinEdit5->SetValue(SaturatedAdd(SpinEdit5->Value(), TagOf(Sender)));
}

void TForm1::ToolButton15Click()
{
    // The maximum is the store's count after any navigation update (1 before the first).
    const int count = SpinEdit5->MaxValue();
    int pick = 0;
    if (count > 0)
        pick = std::uniform_int_distribution<int>(0, count - 1)(FRandom);
    SpinEdit5->SetValue(pick + 1);
    ShowBanner(pick);
}

void TForm1::ToolButton9Click()
{
    Form3->show();
    Form3->raise();
}

void TForm1::ToolButton14Click()
{
    if (ConfirmDeclined(kClearQuestion))
        return;
    FBanners.Clear();
    UpdateBannerNavigation();
    Form3->Image1->SetPicture({});
    Form3->hide();
}

void TForm1::ToolButton6Click()
{
    if (ConfirmDeclined(kGridQuestion))
        return;
    CutGrid(false);
}

void TForm1::CutGrid(bool ClearFirst)
{
    const int width = SpinEdit1->Value();
    const int height = SpinEdit2->Value();
    // Planned before anything changes: a count of 1 (typed, not yet clamped) divides by
    // zero and a banner size of 0 or less is refused, and either leaves the store as it was.
    TGridPlan plan;
    try {
        plan = PlanGrid(QSize(ScrollBox1->HorzRange(), ScrollBox1->VertRange()),
                        QSize(width, height), SpinEdit3->Value(), SpinEdit4->Value());
    } catch (const EDivisionByZero& e) {
        throw EBannerError(std::string(e.what()) + "\r\n" + kGridCountHint);
    }
    if (ClearFirst) {
        FBanners.Clear();
        UpdateBannerNavigation();
    }
    if (plan.Status == TGridPlan::TStatus::PictureTooSmall) {
        ShowPlainMessage(QString::fromUtf8(kPictureTooSmallMessage));
        return;
    }
    TBusyCursor busy;
    FBanners.Reserve(plan.Count());
    // Every banner is stored first and the navigation is set once, to the final count:
    // its change event then shows the last banner, the state that cutting them one by one
    // through the navigation ends in, without laying the number box out for each banner.
    try {
        plan.ForEachOrigin([&](QPoint origin) {
            FBanners.Add(::CutBanner(FSourceBitmap, origin.x(), origin.y(), width, height));
        });
    } catch (...) {
        UpdateBannerNavigation(); // the banners stored so far stay reachable
        throw;
    }
    UpdateBannerNavigation();
}

void TForm1::ToolButton13Click()
{
    // The dialog starts from the colour last chosen.
    if (ColorDialog1.Execute(this))
        TrackBox1->SetTrackColor(ColorDialog1.Color);
}

void TForm1::ToolButton12Click()
{
    // Before the first cut and after a clear there is nothing to write.
    const TBanner shown = Form3->Image1->Picture();
    if (shown.IsEmpty()) {
        ShowPlainMessage(kNothingToSaveMessage);
        return;
    }
    if (!SavePictureDialog1.Execute(this))
        return;
    const TSaveTarget target =
        ResolveSaveTarget(SavePictureDialog1.FileName, SavePictureDialog1.FilterIndex);
    // The dialog offers the extended name next time.
    SavePictureDialog1.FileName = target.FileName;
    if (QFileInfo::exists(target.FileName) && ConfirmDeclined(kOverwriteQuestion))
        return;
    // Every writer replaces the file only once it is written whole.
    TBusyCursor busy;
    const QImage image = BannerPixels(shown, target.Format);
    switch (target.Format) {
    case TBannerFormat::Jpeg:
        SaveJpegFile(image, target.FileName, 100);
        break;
    case TBannerFormat::Bmp:
        SaveBmpFile(image, target.FileName);
        break;
    case TBannerFormat::Png:
        SaveImageToFile(image, target.FileName, "png");
        break;
    }
    StatusLine1->ShowSaved(target.FileName);
}
