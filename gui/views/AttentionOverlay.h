#pragma once

#include "imaging/AttentionPlace.h"

#include <QImage>
#include <QWidget>

#include <functional>

class QAction;
class TImageView;

// The suggested place's interest map drawn over the picture view, for a user who wonders
// why the place is where it is: warm and opaque where the picture is most interesting,
// clear where it is not. A child of the view that covers it, draws over the picture's part
// at any zoom and lets every mouse event through to the view and the frame above it.
//
// Shown while its toggle command is checked. The map is asked of `mapOfPicture` when the
// overlay is first shown for a picture, and kept until Forget() (a new picture).
class TAttentionOverlay : public QWidget {
    Q_OBJECT
public:
    using TMapSource = std::function<TAttentionMap()>;
    TAttentionOverlay(TImageView* view, TMapSource mapOfPicture);

    // The checkable command that shows and hides the overlay, owned by the overlay.
    QAction* ToggleAction() const { return FToggle; }
    // The picture has changed: the map is asked for again when next shown.
    void Forget();
    // The map as drawn (0 x 0 before one is asked for), one pixel per cell.
    const QImage& MapImage() const { return FMapImage; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Toggle(bool shown);
    void FollowView();

    TImageView* FView;
    TMapSource FMapOfPicture;
    QAction* FToggle;
    QImage FMapImage;
};
