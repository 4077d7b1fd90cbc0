#pragma once
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

#include "imaging/ExifOrientation.h"

#include <vector>

// Where to put the selection frame, at its current size, in a picture: the places of the
// "centre" and "attention" strategies. Both give the frame's top-left corner in picture
// pixels and follow the same rules on each axis separately:
//  - a frame that fits (its side no longer than the picture's) stays wholly inside;
//  - a frame longer than the picture is centred on that axis, overhanging both ends.
// Centring is x = (pictureWidth - frameWidth) / 2 in C++ integer division (towards zero):
// of an odd difference the larger half falls on the right (bottom), whether the frame fits
// (1 px to the left, 2 to the right for a difference of 3) or overhangs (1 px beyond the
// left end, 2 beyond the right for a difference of -3). Sides below 0 count as 0.

// The frame centred in the picture.
QPoint CentredPlace(const QSize& picture, const QSize& frame);

// The longer side, in cells, of the map the attention place is chosen on.
inline constexpr int kAttentionMapSide = 160;

// How interesting each part of a picture is: a grid of cells over the whole picture (the
// longer side kAttentionMapSide cells, or fewer for a smaller picture), each cell the
// interest of the block of the picture under it, 0 or more, 1 on average.
struct TAttentionMap {
    QSize Picture; // the picture the map describes, in picture pixels
    int Width = 0;
    int Height = 0;
    std::vector<float> Interest; // Width x Height, row by row
};

// The interest of each cell (the reasons are in AttentionPlace.cpp), squared:
//  - contrast with the surroundings: how much a cell's colour (CIELAB) differs from the
//    blocks around it, at two sizes of surroundings;
//  - skin-like tone.
// `copy` is the picture or a reduced copy of it (any size down to the map's; a reduced
// decode keeps the cost low), `picture` the picture's size. A null copy or empty picture
// gives an empty map. Colours are read as stored; alpha is ignored.
TAttentionMap AttentionMapOf(const QImage& copy, const QSize& picture);

// The frame's place by the map: of the windows of the frame's size in cells, the one that
// holds the most interest, less a penalty for interest its edges cut through (across each
// edge, the lesser interest of the two cells it separates) and mild pulls toward the middle
// across and the upper third down. The window's place in cells is mapped back linearly onto the
// picture's range of places: the first and last windows become exactly the picture's
// first and last places. Ties go to the window nearest the centre, then the topmost, then
// the leftmost. An axis on which the frame does not fit is centred as CentredPlace does;
// an empty map, or one without any interest, gives CentredPlace. Deterministic.
QPoint AttentionPlace(const TAttentionMap& map, const QSize& frame);

// AttentionPlace on the picture's own map.
QPoint AttentionPlace(const QImage& picture, const QSize& frame);

// The copy of a picture file that its attention map is made from, and the picture's size,
// as the orientation rule shows it: a JPEG is decoded reduced (libjpeg's DCT scaling, 1/2
// to 1/8, the smallest that still gives the map a block of at least one pixel per cell),
// other files are loaded whole. Throws EImagingError as LoadPictureFile does.
struct TAttentionCopy {
    QImage Copy;
    QSize Picture;
};
TAttentionCopy AttentionCopyOfFile(const QString& path, TOrientationRule rule);

// The attention map of a file's picture, from AttentionCopyOfFile: what the command line
// and the window both use, so that they give the same place. Throws as that does.
TAttentionMap AttentionMapOfFile(const QString& path, TOrientationRule rule);
QPoint AttentionPlaceOfFile(const QString& path, TOrientationRule rule, const QSize& frame);

// The attention map of a picture already loaded from `path` with `rule`: the file's map
// (AttentionMapOfFile) when the file still gives a picture of the loaded one's size, else
// (the file changed, went, or never was the picture's) the map of the loaded picture.
// Never throws.
TAttentionMap AttentionMapOfLoaded(const QString& path, TOrientationRule rule,
                                   const QImage& loaded);
