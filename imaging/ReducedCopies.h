#pragma once

#include <QImage>
#include <QSize>

#include <vector>

// A picture's reduced copies for showing it below 1:1, like mipmaps: level 0 is the
// picture itself (shared, never copied) and level k + 1 is level k halved by a box
// filter. A level is made on first asking, with the levels above it it needs, and kept
// until the copies are dropped.
//
// Halving: each side becomes ceil(side / 2); each pixel is the mean, rounded to nearest,
// of the two-by-two block it covers, or of the one or two pixels an odd side leaves at
// the far edge. Levels are QImage::Format_RGB32, or QImage::Format_ARGB32_Premultiplied
// for a picture with an alpha channel (the means taken premultiplied, so that the colour
// of a transparent pixel does not bleed), with the picture's colour space.
//
// Memory: the levels, four bytes a pixel, together stay within kMemoryShare of the
// picture's bytes. A picture that halves on both sides needs about a third (1/4 + 1/16 +
// ...); one that does not (a line of pixels) gets fewer levels, and a reduction deeper
// than the last level is drawn from that level. At most kMaxLevel levels are made, enough
// for a sixteenth.
class TReducedCopies {
public:
    static constexpr int kMaxLevel = 4;
    static constexpr double kMemoryShare = 0.4;

    TReducedCopies() = default; // no picture: only level 0, a null image
    explicit TReducedCopies(QImage picture);

    const QImage& Picture() const { return FPicture; }

    // The size of level `level` of a picture of `picture` (each side halved, rounded up,
    // that many times).
    static QSize LevelSize(QSize picture, int level);
    // The levels this picture may have beside level 0, by the memory share.
    int LevelCount() const { return FLevelCount; }
    // The level to draw `zoom` from: the smallest one at or above the resolution it needs
    // (the deepest k with 2^-k >= zoom), limited to LevelCount(). 0 for zooms of 1 or more.
    int LevelFor(double zoom) const;

    // Level `level` (0 is the picture; limited to LevelCount()), made now if it was not
    // yet, with those above it. When memory for a level cannot be had, the deepest level
    // made is given instead (at worst the picture): its size tells which it is.
    const QImage& Level(int level);
    // The bytes of the levels made so far (level 0 not counted).
    qsizetype BytesHeld() const;

private:
    QImage FPicture;
    std::vector<QImage> FLevels; // levels 1.. made so far
    int FLevelCount = 0;
};

// One halving step, as the levels are made: `image` of any format in, a RGB32 or
// premultiplied ARGB32 image of LevelSize(image.size(), 1) out. A null image, or memory
// that cannot be had, gives a null image.
QImage HalvedImage(const QImage& image);
