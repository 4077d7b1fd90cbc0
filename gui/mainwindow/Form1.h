#pragma once

#include "core/BannerStore.h"
#include "core/SizePresets.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/dialogs/SaveAllDialog.h"
#include "imaging/AttentionPlace.h"
#include "imaging/ExifOrientation.h"
#include "settings/ExportSettings.h"

#include <QImage>
#include <QList>
#include <QWidget>
#include <functional>
#include <memory>
#include <random>
#include <vector>

class QComboBox;
class QMenuBar;
class QAction;
class QLabel;
class QToolBar;
class TAttentionOverlay;
class TImageView;
class TScrollBox;
class TSizePresetBox;
class TSpinEdit;
class TStatusLine;
class TToolButton;
class TTrackBox;
class TKWIniFile;
class TKWUtility;
class TOverviewForm;
class TForm2;
class TForm3;
class TBannerCommands;
class TEditRecorder;
class TFrameController;
class TFrameOverlay;
class TSavedSizeMeter;
class TShortcutsWindow;
struct TKeyHint;
class TZoomController;

// The main window: the tool bar and the picture view with the selection frame. It builds
// the window and wires the classes that do the work: the frame (TFrameController, the one
// frame model in picture pixels), the zoom (TZoomController), the banner commands with
// the current banner (TBannerCommands) and undo (TEditRecorder). It cuts into the banner
// store, shows banners in the display window and keeps the bounds of the preview window
// with its own; all three are given and outlive it.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    TForm1(TBannerStore& banners, TForm2& preview, TForm3& display, QWidget* parent = nullptr);
    ~TForm1() override;

    void RestoreSettings();
    // The settings file that windows created from now on use; empty for the one
    // beside the executable. For tests.
    static void SetSettingsFileName(const QString& fileName);

    // Handlers, public so that the other windows and the tests can reach them.
    void FormCloseQuery(bool& CanClose);
    void FormMouseWheel(int WheelDelta);
    void Image1DblClick();
    void ToolButton8Click();
    void SpinEdit2Change();
    void TrackBox1TrackChange(QObject* Sender, bool SZf);

    // Opening a picture.
    void ToolButton1Click();
    void OpenPicture();
    // Decodes the picture on a worker thread, with a progress dialog and a cancel after a
    // moment; the old picture stays until the new one is whole.
    void LoadPicture(const QString& FileName);
    // What decodes a picture for LoadPicture (LoadPictureFile unless a test sets another;
    // an empty function restores it), given the window's orientation rule.
    using TPictureLoader = std::function<QImage(const QString&, TOrientationRule)>;
    static void SetPictureLoader(TPictureLoader loader);
    // Dropped files: local file names, in the order the drop gave them.
    void WMDropFiles(const QStringList& FileNames);
    // Whether pictures open upright by their orientation tag (the checkable command,
    // remembered in the settings file; on by default). A change applies to the next
    // picture opened, and opens the picture shown again when it has such a tag.
    TOrientationRule OrientationRule() const;
    void tbFollowOrientationClick();

    // Cutting, the banner store and browsing (Form1Banners.cpp); the work is Commands()'.
    TBanner CutBanner(int X, int Y, int Width, int Height, bool Store);
    // The grid of the boxes' columns and rows.
    void CutGrid(bool ClearFirst);
    void ShowBanner(int Index);
    void UpdateBannerNavigation();
    void ToolButton2Click(QObject* Sender);
    void ToolButton6Click();
    void ToolButton9Click();
    void ToolButton13Click();
    // Clearing the store: asks, and on Yes empties it and hides the display window.
    void ToolButton14Click();
    void ToolButton15Click();
    void tbIncPhotoNoClick(QObject* Sender);
    void SpinEdit5Change();
    // Saving the shown banner.
    void ToolButton12Click();
    // The overview window and finding the frame (Form1Overview.cpp).
    void tbOverviewClick();
    void tbFindFrameClick();
    TOverviewForm* Overview() const { return FOverview; }
    // Moves the frame, at its size, over the picture's most interesting region (the
    // attention place) and brings it into sight; nothing before a picture is open
    // (Form1Place.cpp).
    void tbSuggestPlaceClick();
    // The interest map the suggested place is chosen on, also drawn by the overlay.
    TAttentionMap ShownAttentionMap() const;

    // Saving every stored banner at once (Form1SaveAll.cpp).
    void SaveAllBanners();
    // Stored banners that no completed save all has written since they were cut. An
    // undone cut is no longer counted; banners put back by undoing a clear (or redoing a
    // cut) count as unsaved.
    int UnsavedBannerCount() const;

    // Banner sizes by name (Form1Sizes.cpp). Sets both size boxes and the frame to a
    // size with one change of the frame.
    void SetBannerSize(int Width, int Height);
    // Asks for a name and saves the size of the boxes under it (a saved size of that
    // name is replaced after a question).
    void SaveCurrentSize();
    // Asks which saved size to remove and removes it.
    void RemoveSavedSize();
    const std::vector<TSizePreset>& SavedSizes() const { return FSavedSizes; }

    // Keyboard, clipboard, status line and remembered settings (Form1Keyboard.cpp).
    // Moves the frame by an arrow key (Shift: 10 pixels); false for any other key.
    bool NudgeFrame(int Key, Qt::KeyboardModifiers Modifiers);
    // Scrolls the view so that the frame's near edges are in sight.
    void KeepFrameInSight();
    void UpdateStatusFrame();

    // The classes the window hands its work to.
    // The frame model with its widget and the size boxes.
    TFrameController& Frame() const { return *FFrame; }
    TZoomController& ZoomControl() const { return *FZoom; }
    TBannerCommands& Commands() const { return *FCommands; }
    TEditRecorder& Recorder() const { return *FRecorder; }

    // Whether the frame is a region of any size with the banner's aspect, cut as banners
    // of the banner size resampled from it (the command's state, kept in the settings file).
    void SetScaledFrame(bool on);
    // Every command's enabled and checked state, from the frame, the zoom, the store,
    // the history and the picture.
    void UpdateCommands();
    // Undo and redo, the commands of Recorder().
    QAction* UndoCommand = nullptr;
    QAction* RedoCommand = nullptr;
    // The commands that have no tool button, in the menus only (Form1Menu.cpp).
    QAction* CopyCommand = nullptr;
    QAction* ZoomInCommand = nullptr;
    QAction* ZoomOutCommand = nullptr;
    QAction* FitZoomCommand = nullptr;
    QAction* ActualSizeCommand = nullptr;
    QAction* QuitCommand = nullptr;
    QAction* ShortcutsCommand = nullptr;
    QAction* PlaceCommand = nullptr;
    // Asks for the frame's place (and the scaled frame's region) in picture pixels, and
    // puts the frame there as one undo step.
    void EnterFramePlace();
    // The frame at a typed place, as one undo step: the scaled frame's region takes the
    // width and keeps the banner's aspect; else the frame keeps the banner size.
    void PlaceFrame(const QRect& FramePictureRect);
    // The window of every key (F1), made from the menus' commands and KeyHints().
    void ShowShortcuts();
    // Measures, in the background, what the current banner takes saved with the save
    // dialog's format and the last save's choices; the status line shows it.
    void MeasureSavedSize();
    TSavedSizeMeter& SizeMeter() const { return *FSizeMeter; }
    TShortcutsWindow* ShortcutsWindow() const { return FShortcuts; }
    // The keys that are no command: the arrows that move the frame, the wheel.
    std::vector<TKeyHint> KeyHints() const;

    const QImage& SourceBitmap() const { return FSourceBitmap; }
    const TBannerStore& Banners() const { return FBanners; }

    QMenuBar* MainMenu1 = nullptr;
    QToolBar* ToolBar1 = nullptr;
    TToolButton* ToolButton1 = nullptr;
    TToolButton* ToolButton12 = nullptr;
    TToolButton* ToolButton16 = nullptr;
    QLabel* Label3 = nullptr;
    TSpinEdit* SpinEdit1 = nullptr;
    TSpinEdit* SpinEdit2 = nullptr;
    TSizePresetBox* SizePresetBox1 = nullptr;
    TToolButton* ToolButton2 = nullptr;
    TToolButton* ToolButton3 = nullptr;
    QLabel* Label2 = nullptr;
    TSpinEdit* SpinEdit3 = nullptr;
    TSpinEdit* SpinEdit4 = nullptr;
    TToolButton* ToolButton6 = nullptr;
    TToolButton* ToolButton14 = nullptr;
    TToolButton* tbDecPhotoNo = nullptr;
    TSpinEdit* SpinEdit5 = nullptr;
    TToolButton* tbIncPhotoNo = nullptr;
    TToolButton* ToolButton15 = nullptr;
    TToolButton* ToolButton9 = nullptr;
    TToolButton* tbOverview = nullptr;
    TToolButton* tbFindFrame = nullptr;
    TToolButton* tbSuggestPlace = nullptr;
    TToolButton* ToolButton13 = nullptr;
    TToolButton* tbFollowOrientation = nullptr;
    QComboBox* ZoomBox1 = nullptr;
    TToolButton* tbScaledFrame = nullptr;
    TToolButton* ToolButton8 = nullptr;
    TScrollBox* ScrollBox1 = nullptr;
    TImageView* Image1 = nullptr;
    TAttentionOverlay* FAttentionOverlay = nullptr;
    // The dimming, the frame's contrasting edge, the guides and the safe zones over the
    // picture (Form1Overlay.cpp).
    TFrameOverlay* FrameOverlay1 = nullptr;
    QAction* GuidesCommand = nullptr;
    QAction* SafeZonesCommand = nullptr;
    // The dimming's strengths, from off to the darkest, as the view menu lists them.
    QList<QAction*> DimCommands;
    TTrackBox* TrackBox1 = nullptr;
    TStatusLine* StatusLine1 = nullptr;

    TOpenPictureDialog OpenPictureDialog1;
    TSavePictureDialog SavePictureDialog1;
    TColorDialog ColorDialog1;
    TSaveAllDialog SaveAllDialog1;
    // The encoder's choices of the last save or save all, which both dialogs start from.
    TExportSettings ExportOptions1;

signals:
    // The window has closed; the program entry ends the event loop on it.
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    static TPictureLoader& PictureLoader();
    void CreateControls();
    void ConnectHandlers();
    void ConnectBannerHandlers(); // Form1Banners.cpp
    void ConnectOverview();       // Form1Overview.cpp
    void ConnectKeyboard();       // Form1Keyboard.cpp
    void ConnectSizePresets();    // Form1Sizes.cpp
    void CreateZoomControls();    // Form1Zoom.cpp
    void ConnectZoom();           // Form1Zoom.cpp
    void RestoreZoomSettings();   // Form1Zoom.cpp
    void ShowZoom();
    void StoreZoomSetting();
    void StoreScaledFrameSetting();
    void RestoreScaledFrameSetting();
    void ConnectHistory(); // Form1History.cpp
    void CreateMainMenu(); // Form1Menu.cpp
    void CreateOverlay();  // Form1Overlay.cpp
    void CreateOverlayCommands();
    void RestoreOverlaySettings();
    void ShowOverlayCommands();
    void CreateSavedSizeMeter(); // Form1SavedSize.cpp
    void RestoreSavedSizes();
    void StoreSavedSizes();
    bool FilterKeys(QObject* watched, QEvent* event);
    void RegisterRememberedSettings();
    void ApplyRememberedSettings();
    void FormCreate();
    std::vector<QWidget*> AllWindows();
    void BringToFront();
    // Asks about unsaved banners before closing; false keeps the window open.
    bool AllowCloseWithBanners();
    // The batch of save all, with its dialogs and progress (Form1SaveAll.cpp).
    void WriteAllBanners();

    std::unique_ptr<TKWUtility> FUtility;
    std::unique_ptr<TKWIniFile> FIniFile;
    // A child of this window; Qt deletes it after the view and the frame it watches,
    // which send it nothing it acts on while they go.
    TOverviewForm* FOverview = nullptr;
    QImage FSourceBitmap;
    QString FPictureFileName; // the picture loaded last
    TOrientationRule FOrientationRule = TOrientationRule::Upright;
    bool FSavingAll = false;
    TBannerStore& FBanners;
    TForm2& FPreview;
    TForm3& FDisplay;
    // A close asked for while a save all ran: it is tried again when the batch ends.
    bool FCloseAfterSaveAll = false;
    // The store as the last completed save all wrote it.
    quint64 FSavedRevision = 0;
    int FSavedCount = 0;
    // The classes the work is handed to, children of this window.
    TFrameController* FFrame = nullptr;
    TZoomController* FZoom = nullptr;
    TEditRecorder* FRecorder = nullptr;
    TBannerCommands* FCommands = nullptr;
    TShortcutsWindow* FShortcuts = nullptr; // made when first shown
    TSavedSizeMeter* FSizeMeter = nullptr;
    // The scaled mode as the settings file has it.
    bool FStoredScaledFrame = false;
    // The user's sizes by name, as the size drop-down lists them.
    std::vector<TSizePreset> FSavedSizes;
    // Never seeded: the same picks at every start.
    std::minstd_rand FRandom;
};
