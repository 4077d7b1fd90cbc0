#pragma once

#include "core/SafeZones.h"

#include <QColor>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <vector>

class TImageView;

// What the picture view shows around and inside the selection frame, drawn over the
// picture and under the frame widget: the picture outside the frame dimmed, a line of a
// contrasting shade just outside the frame's own line (so the frame shows on any picture),
// the guides inside the frame (centre lines and thirds) and the banner size's safe zones
// as outlines with their labels. It only shows: mouse events pass through to the view,
// and nothing of it reaches a cut or a saved banner. A child of the picture view, covering
// it, so it scrolls with the picture; its coordinates are the view's content.
class TFrameOverlay : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool GuidesVisible READ GuidesVisible WRITE SetGuidesVisible)
    Q_PROPERTY(int DimPercent READ DimPercent WRITE SetDimPercent)
    Q_PROPERTY(bool SafeZonesVisible READ SafeZonesVisible WRITE SetSafeZonesVisible)

public:
    // How dark the dimming is by default, in percent; 0 is off.
    static constexpr int kDefaultDimPercent = 50;
    static constexpr int kMaxDimPercent = 90;

    explicit TFrameOverlay(TImageView* view);

    // The frame on the view's content and the banner size it stands for.
    void SetFrame(const QRect& frameViewRect, QSize bannerSize);
    // The frame widget's line colour; the edge beside it takes the contrasting shade.
    void SetLineColor(const QColor& color);
    // The user's zones, added to the built-in ones of each size.
    void SetUserSafeZones(std::vector<TSafeZone> zones);

    bool GuidesVisible() const { return FGuidesVisible; }
    void SetGuidesVisible(bool on);
    int DimPercent() const { return FDimPercent; }
    // Kept within 0 to kMaxDimPercent.
    void SetDimPercent(int percent);
    bool SafeZonesVisible() const { return FSafeZonesVisible; }
    void SetSafeZonesVisible(bool on);
    // The zones drawn for the current banner size (whether shown or not).
    const std::vector<TSafeZone>& SafeZones() const { return FZones; }

    // The edge's shade beside a line of this colour: white beside a dark line, else black.
    static QColor ContrastingColor(const QColor& line);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PaintGuides(QPainter& painter) const;
    void PaintSafeZones(QPainter& painter) const;

    TImageView* FView;
    QRect FFrameViewRect;
    QSize FBannerSize;
    QColor FLineColor = Qt::black;
    std::vector<TSafeZone> FUserZones;
    std::vector<TSafeZone> FZones;
    bool FGuidesVisible = false;
    int FDimPercent = kDefaultDimPercent;
    bool FSafeZonesVisible = true;
};
