#include "gui/mainwindow/Form1.h"

#include "controls/SpinEdit.h"
#include "controls/TrackBox.h"
#include "core/CutRules.h"
#include "gui/dialogs/Prompts.h"
#include "gui/mainwindow/BannerCommands.h"
#include "gui/mainwindow/EditRecorder.h"
#include "gui/mainwindow/FrameController.h"
#include "gui/mainwindow/WheelRule.h"
#include "gui/mainwindow/ZoomController.h"
#include "gui/support/BackgroundWork.h"
#include "gui/support/Commands.h"
#include "gui/support/ErrorDisplay.h"
#include "gui/support/Texts.h"
#include "gui/support/WindowPlacement.h"
#include "gui/toolbar/Icons.h"
#include "gui/toolbar/SizePresetBox.h"
#include "gui/toolbar/ToolBar.h"
#include "gui/toolbar/ToolBarFit.h"
#include "gui/toolbar/ToolButton.h"
#include "gui/views/AttentionOverlay.h"
#include "gui/views/ImageView.h"
#include "gui/views/ScrollBox.h"
#include "gui/views/StatusLine.h"
#include "gui/windows/Form2.h"
#include "gui/windows/Form3.h"
#include "gui/windows/OverviewForm.h"
#include "imaging/PictureLoader.h"
#include "kwlib/KWIniFile.h"
#include "kwlib/KWUtility.h"
#include "settings/ProgramSettings.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMimeData>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

QString& SettingsFileOverride()
{
    static QString name;
    return name;
}

void AddSeparator(QToolBar* bar, bool enabled)
{
    QAction* separator = bar->addSeparator();
    separator->setEnabled(enabled);
}

} // namespace

TForm1::TForm1(TBannerStore& banners, TForm2& preview, TForm3& display, QWidget* parent)
    : QWidget(parent), FBanners(banners), FPreview(preview), FDisplay(display)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kMainCaption);
    FDisplay.SetOwnerWindow(this);
    CreateControls();
    FormCreate();
    ConnectHandlers();
}

TForm1::~TForm1()
{
    // FormDestroy, in this order: the store with every banner, the working picture,
    // the utility object and the settings file object.
    qApp->removeEventFilter(this);
    FBanners.Clear();
    FSourceBitmap = QImage();
    FUtility.reset();
    FIniFile.reset();
}

void TForm1::CreateControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBar1 = NewToolBar(this);
    layout->addWidget(ToolBar1);

    // Every command of the bar is an action of this window, shown by its button.
    QToolBar* bar = ToolBar1;
    ToolButton1 = AddToolButton(bar, "ToolButton1", 0, 10,
                                AddCommand(this, tr("画像ファイルを開く"),
                                           [this] { ToolButton1Click(); }, {Qt::CTRL | Qt::Key_O}));
    ToolButton12 = AddToolButton(bar, "ToolButton12", 0, 15,
                                 AddCommand(this, tr("画像を保存"), [this] { ToolButton12Click(); },
                                            {Qt::CTRL | Qt::Key_S}));
    ToolButton16 = AddToolButton(bar, "ToolButton16", 0, 22,
                                 AddCommand(this, kSaveAllCaption, [this] { SaveAllBanners(); },
                                            {Qt::CTRL | Qt::SHIFT | Qt::Key_S}));
    AddSeparator(bar, true);
    Label3 = AddToolLabel(bar, "Label3", 70, tr("バナーサイズ"));
    SpinEdit1 = AddSpinEdit(bar, "SpinEdit1", TDigits{5}, 600, 0, 0);
    SpinEdit2 = AddSpinEdit(bar, "SpinEdit2", TDigits{5}, 200, 0, 0);
    SizePresetBox1 = new TSizePresetBox(bar);
    SizePresetBox1->setObjectName(QStringLiteral("SizePresetBox1"));
    bar->addWidget(SizePresetBox1);
    ToolButton2 = AddToolButton(bar, "ToolButton2", 0, 12,
                                AddCommand(this, tr("バナー倉庫に登録しないで切り取り"),
                                           [this] { ToolButton2Click(ToolButton2); },
                                           {Qt::CTRL | Qt::Key_K}));
    ToolButton3 = AddToolButton(bar, "ToolButton3", 1, 11,
                                AddCommand(this, tr("切り取ってバナー倉庫に登録する"),
                                           [this] { ToolButton2Click(ToolButton3); },
                                           {Qt::CTRL | Qt::Key_Return, Qt::CTRL | Qt::Key_Enter}));
    AddSeparator(bar, true);
    Label2 = AddToolLabel(bar, "Label2", 85, tr("切り取りブロック"));
    SpinEdit3 = AddSpinEdit(bar, "SpinEdit3", TDigits{3}, 2, kMinGridCount, kMaxGridCount);
    SpinEdit4 = AddSpinEdit(bar, "SpinEdit4", TDigits{3}, 2, kMinGridCount, kMaxGridCount);
    ToolButton6 = AddToolButton(bar, "ToolButton6", 0, 13,
                                AddCommand(this, tr("格子状に切り取ってバナー倉庫に登録"),
                                           [this] { ToolButton6Click(); }, {Qt::CTRL | Qt::Key_G}));
    ToolButton14 = AddToolButton(
        bar, "ToolButton14", 0, 20,
        AddCommand(this, tr("登録画像をクリアする"), [this] { ToolButton14Click(); }));
    AddSeparator(bar, true);
    tbDecPhotoNo = AddToolButton(
        bar, "tbDecPhotoNo", -1, 17,
        AddCommand(this, tr("前の登録画像を表示"), [this] { tbIncPhotoNoClick(tbDecPhotoNo); }));
    SpinEdit5 = AddSpinEdit(bar, "SpinEdit5", TDigits{7}, 1, 1, 1);
    tbIncPhotoNo = AddToolButton(
        bar, "tbIncPhotoNo", 1, 16,
        AddCommand(this, tr("次の登録画像を表示"), [this] { tbIncPhotoNoClick(tbIncPhotoNo); }));
    ToolButton15 =
        AddToolButton(bar, "ToolButton15", 0, 21,
                      AddCommand(this, tr("ランダムセレクト"), [this] { ToolButton15Click(); }));
    AddSeparator(bar, false);
    ToolButton9 = AddToolButton(
        bar, "ToolButton9", 0, 18,
        AddCommand(this, tr("登録画像フォームを表示"), [this] { ToolButton9Click(); }));
    tbOverview = AddToolButton(bar, "tbOverview", 0, 30,
                               AddCommand(this, kOverviewCaption, [this] { tbOverviewClick(); }));
    tbFindFrame =
        AddToolButton(bar, "tbFindFrame", 0, 31,
                      AddCommand(this, tr("選択枠を表示"), [this] { tbFindFrameClick(); }));
    // Home finds the frame too, unnamed in the hint; a focused spin edit keeps it for its text.
    tbFindFrame->defaultAction()->setShortcut(Qt::Key_Home);
    tbSuggestPlace =
        AddToolButton(bar, "tbSuggestPlace", 0, 34,
                      AddCommand(this, tr("おすすめの位置"), [this] { tbSuggestPlaceClick(); }));
    ToolButton13 =
        AddToolButton(bar, "ToolButton13", 0, 19,
                      AddCommand(this, tr("選択枠の色を変更"), [this] { ToolButton13Click(); }));
    tbFollowOrientation = AddToolButton(
        bar, "tbFollowOrientation", 0, 32,
        AddCommand(this, tr("Exif の向きに従う"), [this] { tbFollowOrientationClick(); }));
    tbFollowOrientation->defaultAction()->setCheckable(true);
    CreateZoomControls();
    AddSeparator(bar, false);
    ToolButton8 =
        AddToolButton(bar, "ToolButton8", 0, 14,
                      AddCommand(this, tr("このツールについて"), [this] { ToolButton8Click(); }));

    ScrollBox1 = new TScrollBox(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    layout->addWidget(ScrollBox1, 1);
    StatusLine1 = new TStatusLine(this);
    StatusLine1->setObjectName(QStringLiteral("StatusLine1"));
    layout->addWidget(StatusLine1);

    Image1 = new TImageView(ScrollBox1->Client());
    Image1->setObjectName(QStringLiteral("Image1"));
    FAttentionOverlay = new TAttentionOverlay(Image1, [this] { return ShownAttentionMap(); });

    TrackBox1 = new TTrackBox(ScrollBox1->Client());
    TrackBox1->setObjectName(QStringLiteral("TrackBox1"));
    TrackBox1->SetTrackColor(Qt::black);
    TrackBox1->SetTrackLineVisible(true);
    TrackBox1->SetTrackSizeEnable(true);
    TrackBox1->raise();
    FFrame = new TFrameController(ScrollBox1, TrackBox1, SpinEdit1, SpinEdit2, this);
    FZoom = new TZoomController(ScrollBox1, Image1, *FFrame, this);
    FRecorder = new TEditRecorder(FBanners, *FFrame, this);
    FCommands = new TBannerCommands(FBanners, *FFrame, *FRecorder, FDisplay, this);
    CreateOverlay();

    resize(755, 415);
    ScrollBox1->SetFillWidget(Image1);
    KeepToolBarWhole(this, ToolBar1);
}

void TForm1::FormCreate()
{
    FSourceBitmap = QImage();
    FBanners.Clear();
    // Qt widgets are double-buffered already.
    SpinEdit2Change();
    const QString settingsFile = SettingsFileOverride();
    FIniFile = settingsFile.isEmpty()
                   ? std::make_unique<TKWIniFile>()
                   : std::make_unique<TKWIniFile>(QFile::encodeName(settingsFile).toStdString());
    FUtility = std::make_unique<TKWUtility>();
    FUtility->ResetPageControls();
    setAcceptDrops(true);
}

void TForm1::SetSettingsFileName(const QString& fileName)
{
    SettingsFileOverride() = fileName;
}

void TForm1::ConnectHandlers()
{
    // The tool bar's commands are connected where they are made (CreateControls); the size
    // boxes by the frame controller.
    connect(FFrame, &TFrameController::Changed, this, [this] {
        UpdateStatusFrame();
        if (FOverview)
            FOverview->View->Refresh();
        StoreScaledFrameSetting();
        UpdateCommands();
    });
    connect(FCommands, &TBannerCommands::StoreChanged, this, &TForm1::UpdateBannerNavigation);
    connect(TrackBox1, &TTrackBox::OnTrackChange, this,
            GuardedSlot([this](QObject* sender, bool szf) { TrackBox1TrackChange(sender, szf); }));
    connect(Image1, &TImageView::DblClick, this, GuardedSlot([this] { Image1DblClick(); }));
    ConnectBannerHandlers();
    ConnectOverview();
    ConnectKeyboard();
    ConnectSizePresets();
    ConnectZoom();
    ConnectHistory();
    CreateMainMenu();
    CreateSavedSizeMeter();
    qApp->installEventFilter(this);
    UpdateCommands();
}

void TForm1::UpdateCommands()
{
    const bool browse = FBanners.Count() > 1;
    SpinEdit5->setEnabled(browse);
    tbDecPhotoNo->defaultAction()->setEnabled(browse);
    tbIncPhotoNo->defaultAction()->setEnabled(browse);
    // There is a place to suggest once a picture is open.
    tbSuggestPlace->defaultAction()->setEnabled(!FSourceBitmap.isNull());
    tbScaledFrame->defaultAction()->setChecked(FFrame->Scaled());
    tbFollowOrientation->defaultAction()->setChecked(FOrientationRule == TOrientationRule::Upright);
    if (UndoCommand) {
        UndoCommand->setEnabled(FRecorder->History().CanUndo());
        RedoCommand->setEnabled(FRecorder->History().CanRedo());
    }
    // The zoom box shows the zoom's step, or fit; another zoom shows no entry.
    int zoomIndex = 0;
    if (!FZoom->FitZoomOn()) {
        zoomIndex = -1;
        for (int i = 1; i < ZoomBox1->count(); ++i)
            if (std::abs(ZoomBox1->itemData(i).toDouble() - FZoom->Zoom()) < 1e-9)
                zoomIndex = i;
    }
    ZoomBox1->setCurrentIndex(zoomIndex);
}

void TForm1::RestoreSettings()
{
    for (TSpinEdit* edit : {SpinEdit1, SpinEdit2, SpinEdit3, SpinEdit4})
        FIniFile->AddComponent(edit, "value", skPlain, {});
    RegisterRememberedSettings();
    FIniFile->LoadFromFile();
    ApplyRememberedSettings();
    FOrientationRule = ReadOrientationRule(*FIniFile);
    RestoreSavedSizes();
    RestoreZoomSettings();
    RestoreOverlaySettings();
    for (QWidget* form : AllWindows()) {
        // The settings file keeps each window's bounds under "<name>.Pos".
        const bool stored =
            !FIniFile->ReadString(form->objectName().toStdString() + ".Pos").empty();
        FIniFile->RestoreFormBounds(form, false);
        // Without stored bounds the banner window opens beside this one, placed when it
        // first shows a banner (its size and this window's frame are known only then).
        if (!stored && form == &FDisplay)
            FDisplay.PlaceBesideWhenShown(this);
        else
            PlaceWindowOnScreen(form, stored);
        // An older settings file has no bounds for the overview: it is placed when
        // first needed.
        if (form == FOverview)
            FOverview->SetPlaced(stored);
    }
    UpdateCommands();
    FRecorder->ForgetFrameSteps(); // the restored boxes are where the history starts
}

void TForm1::FormCloseQuery(bool& CanClose)
{
    // A running save all is not cut short: the close waits for it.
    if (FSavingAll)
        FCloseAfterSaveAll = true;
    CanClose = !FSavingAll && AllowCloseWithBanners();
    if (!CanClose)
        return;
    FOverview->EnsurePlaced();
    if (!FIniFile->StoreAllAndSave(AllWindows())) {
        // One warning, then the window closes all the same.
        const TSettingsProblem& problem = FIniFile->SaveProblem();
        const bool folder = problem.Name != FIniFile->FileName();
        ShowErrorUnless(QFile::decodeName(QByteArray::fromStdString(problem.Name)) +
                            (folder ? tr("\r\n設定ファイルのフォルダを作成できません。")
                                    : tr("\r\n設定ファイルを保存できません。")) +
                            QString::fromStdString(problem.Reason),
                        false);
    }
    CanClose = true;
}

std::vector<QWidget*> TForm1::AllWindows()
{
    // The windows in creation order: main, preview, display, then the overview.
    return {this, &FPreview, &FDisplay, FOverview};
}

bool TForm1::AllowCloseWithBanners()
{
    const int unsaved = UnsavedBannerCount();
    if (unsaved == 0)
        return true;
    BringToFront();
    TMessageRequest question;
    question.Kind = TMessageKind::Confirmation;
    question.Title = kConfirmCaption;
    question.Text = tr("保存していないバナーが %n 枚あります。終了しますか？", nullptr, unsaved);
    question.YesNo = true;
    question.YesText = tr("すべて保存");
    question.NoText = tr("終了");
    question.WithCancel = true;
    switch (ShowMessageBox(question)) {
    case TModalResult::Yes:
        // Closes only when every banner got written.
        WriteAllBanners();
        return UnsavedBannerCount() == 0;
    case TModalResult::No:
        return true;
    default:
        return false;
    }
}

void TForm1::closeEvent(QCloseEvent* event)
{
    bool canClose = true;
    Guarded([&] { FormCloseQuery(canClose); });
    // Only the user refuses closing (or a running save all delays it); a failure to
    // store the settings does not.
    if (!canClose) {
        event->ignore();
        return;
    }
    event->accept();
    emit Closed();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (FilterKeys(watched, event))
        return true;
    // The wheel scrolls the picture wherever the pointer is in this window; with Ctrl it zooms.
    if (event->type() == QEvent::Wheel && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        if (FZoom->WheelZoom(*wheel))
            return true;
        const TWheelScroll scroll = WheelScroll(wheel->angleDelta(), wheel->modifiers());
        if (scroll.Orientation == Qt::Horizontal)
            ScrollBox1->SetHorzPosition(ScrollBox1->HorzPosition() + scroll.Step);
        else
            Guarded([&] { FormMouseWheel(wheel->angleDelta().y()); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::FormMouseWheel(int WheelDelta)
{
    ScrollBox1->SetVertPosition(ScrollBox1->VertPosition() +
                                WheelScroll(QPoint(0, WheelDelta), Qt::NoModifier).Step);
}

void TForm1::Image1DblClick()
{
    const auto undoStep = FRecorder->FrameScope();
    // The frame goes to the visible top-left corner, not to the picture's origin.
    FFrame->PlaceAtVisibleTopLeft();
}

void TForm1::ToolButton8Click()
{
    ShowPlainMessage(kAboutText.arg(kApplicationTitle.Text(), QLatin1String(kReleaseName))
                         .arg(QT_VERSION_MAJOR));
}

void TForm1::SpinEdit2Change()
{
    // The frame controller takes every edit of the boxes as it comes; this takes them
    // again, as the window does at its start.
    FFrame->SetBannerSize(QSize(SpinEdit1->Value(), SpinEdit2->Value()));
}

void TForm1::TrackBox1TrackChange(QObject*, bool SZf)
{
    // The one place a drag of the frame widget comes back into the frame.
    FFrame->TakeFrameFromWidget(SZf);
}

TForm1::TPictureLoader& TForm1::PictureLoader()
{
    static TPictureLoader loader = LoadPictureFile;
    return loader;
}

void TForm1::SetPictureLoader(TPictureLoader loader)
{
    PictureLoader() = loader ? std::move(loader) : LoadPictureFile;
}

TOrientationRule TForm1::OrientationRule() const
{
    return FOrientationRule;
}

void TForm1::tbFollowOrientationClick()
{
    // The checkable command has turned already.
    FOrientationRule = tbFollowOrientation->defaultAction()->isChecked()
                           ? TOrientationRule::Upright
                           : TOrientationRule::AsStored;
    UpdateCommands();
    WriteOrientationRule(*FIniFile, OrientationRule());
    // A picture shown with an orientation tag opens again as the command now says, as if
    // opened anew (stored banners are offered to be cleared); any other stays as it is.
    if (!FPictureFileName.isEmpty() && PictureTurnsUpright(FPictureFileName))
        LoadPicture(FPictureFileName);
}

void TForm1::ToolButton1Click()
{
    OpenPicture();
}

void TForm1::OpenPicture()
{
    if (!OpenPictureDialog1.Execute(this))
        return;
    LoadPicture(OpenPictureDialog1.FileName);
}

void TForm1::LoadPicture(const QString& FileName)
{
    // A new picture offers to clear the banners of the last one, as the clear command does.
    if (FBanners.Count() > 0) {
        BringToFront();
        ToolButton14Click();
    }
    OpenPictureDialog1.FileName = FileName;
    // The new picture is decoded and checked against its probed size before anything
    // changes: a failure or a cancel leaves the working picture, the view and the ranges
    // as they were. The window goes on repainting meanwhile.
    auto loaded = std::make_shared<QImage>();
    const TPictureLoader load = PictureLoader();
    const TOrientationRule rule = OrientationRule();
    if (!RunInBackground(this, windowTitle(), kLoadingProgress.arg(QFileInfo(FileName).fileName()),
                         [loaded, load, FileName, rule] { *loaded = load(FileName, rule); }))
        return;
    const QImage picture = std::move(*loaded);
    FSourceBitmap = picture;
    FFrame->SetPictureSize(FSourceBitmap.size());
    FCommands->SetPicture(FSourceBitmap);
    FZoom->SetPictureSize(FSourceBitmap.size());
    Image1->SetPicture(TBanner(FSourceBitmap, FSourceBitmap.rect()));
    FPictureFileName = FileName;
    FOverview->SetPicture(FSourceBitmap);
    StatusLine1->SetPicture(FileName, FSourceBitmap.size());
    UpdateCommands();
    FAttentionOverlay->Forget();
    FRecorder->ForgetFrameSteps();
}

void TForm1::WMDropFiles(const QStringList& FileNames)
{
    BringToFront();
    if (FileNames.size() != 1) {
        ShowErrorUnless(QString::fromUtf8(OneFileMessage()), false);
        return;
    }
    const QString& fileName = FileNames.constFirst();
    if (!IsRecognisedPictureName(fileName)) {
        if (ConfirmDeclined(kExtensionQuestion + fileName + QStringLiteral("]")))
            return;
    }
    LoadPicture(fileName);
}

void TForm1::BringToFront()
{
    raise();
    activateWindow();
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event)
{
    QStringList names;
    for (const QUrl& url : event->mimeData()->urls())
        names << (url.isLocalFile() ? url.toLocalFile() : url.toString());
    event->acceptProposedAction();
    // The drop is finished before any question or error box, so that the file
    // manager is not kept waiting while a box is up.
    QMetaObject::invokeMethod(this, GuardedSlot([this, names] { WMDropFiles(names); }),
                              Qt::QueuedConnection);
}

#include "moc_Form1.cpp"
