#include "gui/mainwindow/FrameController.h"

#include "controls/SpinEdit.h"
#include "controls/TrackBox.h"
#include "core/FramePlace.h"
#include "core/FrameSnap.h"
#include "core/OverviewGeometry.h"
#include "core/ZoomMapping.h"
#include "gui/views/ScrollBox.h"

#include <QMouseEvent>
#include <QScopedValueRollback>
#include <algorithm>

namespace {

// The frame's first place, before anything moved it.
constexpr QPoint kFirstFramePlace(40, 16);

// A frame with pixels shows at least one view pixel each way, however far out the zoom.
int ShownSide(int viewSide, int pictureSide)
{
    return pictureSide > 0 ? std::max(1, viewSide) : viewSide;
}

} // namespace

TFrameController::TFrameController(TScrollBox* view, TTrackBox* frameWidget, TSpinEdit* widthBox,
                                   TSpinEdit* heightBox, QObject* parent)
    : QObject(parent), FView(view), FFrameWidget(frameWidget), FWidthBox(widthBox),
      FHeightBox(heightBox)
{
    const QSize banner(FWidthBox->Value(), FHeightBox->Value());
    FModel.SetState({QRect(kFirstFramePlace, banner), banner, false});
    for (TSpinEdit* box : {FWidthBox, FHeightBox})
        connect(box, &TSpinEdit::OnChange, this, [this] {
            if (FSyncing)
                return;
            TakeBannerSizeFromBoxes();
            emit BannerSizeTyped();
        });
    FFrameWidget->installEventFilter(this);
    ShowFrame();
}

bool TFrameController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FFrameWidget) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
            FMouseDragging = static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton;
            FSnapOff = static_cast<QMouseEvent*>(event)->modifiers() & Qt::ShiftModifier;
            break;
        case QEvent::MouseButtonRelease:
            FMouseDragging = static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton;
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

QRect TFrameController::WidgetViewRect() const
{
    return FrameInPicture(QPoint(FView->HorzPosition(), FView->VertPosition()), FFrameWidget->pos(),
                          QSize(FFrameWidget->Width(), FFrameWidget->Height()));
}

void TFrameController::ShowFrame()
{
    const QRect picture = FModel.FramePictureRect();
    const QRect view = PictureRectToView(picture, FZoom);
    FFrameViewRect = QRect(view.topLeft(), QSize(ShownSide(view.width(), picture.width()),
                                                 ShownSide(view.height(), picture.height())));
    FFrameWidget->move(ClampCoordinate(qint64(FFrameViewRect.x()) - FView->HorzPosition()),
                       ClampCoordinate(qint64(FFrameViewRect.y()) - FView->VertPosition()));
    FFrameWidget->SetSize(FFrameViewRect.width(), FFrameViewRect.height());
    emit Changed();
}

void TFrameController::ShowBannerSize()
{
    const QScopedValueRollback syncing(FSyncing, true);
    FWidthBox->SetValue(FModel.BannerSize().width());
    FHeightBox->SetValue(FModel.BannerSize().height());
}

void TFrameController::TakeBannerSizeFromBoxes()
{
    FModel.SetBannerSize(QSize(FWidthBox->Value(), FHeightBox->Value()));
    ShowFrame();
}

void TFrameController::TakeFrameFromWidget(bool resize)
{
    const QRect view = WidgetViewRect();
    if (view == FFrameViewRect)
        return;
    const QRect before = FModel.FramePictureRect();
    QRect dragged = PictureRectFromView(before, FFrameViewRect, view, FZoom);
    // The widget follows the pointer, not the snapped frame: each step snaps afresh from
    // where the pointer put it, so a frame leaves a line as soon as the pointer does.
    if (FMouseDragging && !FSnapOff && !FModel.PictureSize().isEmpty()) {
        const TMovingEdges moving =
            resize ? TMovingEdges{dragged.left() != before.left(), dragged.top() != before.top(),
                                  dragged.right() != before.right(),
                                  dragged.bottom() != before.bottom()}
                   : TMovingEdges{};
        dragged = SnapFrame(dragged, moving, FModel.PictureSize(), FZoom).FramePictureRect;
    }
    FModel.TakeDragged(dragged);
    ShowBannerSize();
    ShowFrame();
}

void TFrameController::SetFramePictureRect(const QRect& rect)
{
    FModel.SetFramePictureRect(rect);
    ShowFrame();
}

void TFrameController::MoveFrameBy(QPoint step)
{
    FModel.MoveBy(step);
    ShowFrame();
}

void TFrameController::SetBannerSize(QSize size)
{
    FModel.SetBannerSize(size);
    ShowBannerSize();
    ShowFrame();
}

void TFrameController::SetScaled(bool on)
{
    if (on == FModel.Scaled())
        return;
    FModel.SetScaled(on);
    ShowFrame();
}

void TFrameController::SetState(const TFrameState& state)
{
    FModel.SetState(state);
    ShowBannerSize();
    ShowFrame();
}

void TFrameController::SetPictureSize(QSize size)
{
    FModel.SetPictureSize(size);
}

void TFrameController::SetZoom(double zoom)
{
    FZoom = zoom;
    ShowFrame();
}

void TFrameController::KeepFrameInSight()
{
    const QRect visible(QPoint(FView->HorzPosition(), FView->VertPosition()),
                        FView->Client()->size());
    const QPoint origin = ShowWithLeastScroll(FFrameViewRect, visible);
    // The scroll bars keep the positions within their ranges.
    FView->SetHorzPosition(origin.x());
    FView->SetVertPosition(origin.y());
}

void TFrameController::ShowFrameCentred()
{
    const QSize client = FView->Client()->size();
    QRect frameView = FFrameViewRect;
    frameView.setSize(frameView.size().expandedTo(QSize(1, 1)));
    const QPoint origin = ShowCentred(frameView, client);
    FView->SetHorzPosition(origin.x());
    FView->SetVertPosition(origin.y());
    // A frame left off the picture lies beyond the scroll range; it is brought to the
    // view then, placed as scrolling would have shown it.
    const QPoint scroll(FView->HorzPosition(), FView->VertPosition());
    if (frameView.translated(-scroll).intersects(QRect(QPoint(0, 0), client)))
        return;
    const QPoint place = ShowCentred(QRect(QPoint(0, 0), frameView.size()), client);
    const QPoint pictureTopLeft(
        ClampCoordinate(ViewToPicture(qint64(scroll.x()) - place.x(), FZoom)),
        ClampCoordinate(ViewToPicture(qint64(scroll.y()) - place.y(), FZoom)));
    SetFramePictureRect(QRect(pictureTopLeft, FModel.FramePictureRect().size()));
}

void TFrameController::PlaceAtVisibleTopLeft()
{
    SetFramePictureRect(
        QRect(QPoint(ClampCoordinate(FirstPictureEdgeFrom(FView->HorzPosition(), FZoom)),
                     ClampCoordinate(FirstPictureEdgeFrom(FView->VertPosition(), FZoom))),
              FModel.FramePictureRect().size()));
}

void TFrameController::StopAtPictureEdges(QPoint before)
{
    const QRect frame = FModel.FramePictureRect();
    if (FModel.PictureSize().isEmpty())
        return;
    const QPoint place =
        ::StopAtPictureEdges(before, frame.topLeft(), frame.size(), FModel.PictureSize());
    if (place != frame.topLeft())
        SetFramePictureRect(QRect(place, frame.size()));
}

#include "moc_FrameController.cpp"
