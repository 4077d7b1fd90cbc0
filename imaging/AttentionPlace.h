#pragma once
#include <QImage>
#include <QPoint>
#include <QSize>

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

// The frame over the most interesting part of the picture: the frame-sized window with
// the largest sum of per-pixel interest, a weighted sum of edge strength, colour
// saturation and skin-like tone (weights and reasons in AttentionPlace.cpp).
//
// The interest is computed on a copy box-averaged down so that its longer side is at most
// 512 px (a 6000 x 4000 photo in 12 x 12 blocks), so detail finer than one block counts
// only through the edges it leaves at that scale. The best window is found on that copy
// with a summed-area table, then its place is mapped back linearly onto the picture's
// range of places: the first and last windows of the copy become exactly the picture's
// first and last places, the rest lands within one block of its place in the copy.
//
// Ties (a flat picture, a patch that several windows contain whole) go to the window whose
// centre is nearest the picture's centre, then to the topmost, then the leftmost one; a
// picture without any interest therefore gives CentredPlace (within one block on a
// reduced copy). An axis on which the frame does not fit is centred as CentredPlace does;
// a null or empty picture gives CentredPlace. Colours are read as stored and alpha is
// ignored (a premultiplied picture's translucent parts count darker). Formats other than
// the 32-bit RGB ones are converted first. The same picture and frame always give the
// same place.
QPoint AttentionPlace(const QImage& picture, const QSize& frame);
