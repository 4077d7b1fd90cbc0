#pragma once
#include <QImage>
#include <QRect>
#include <QSize>

// The Lanczos kernel's half-width in source pixels (a = 3) at a ratio of 1:1; when
// reducing, the kernel is stretched by the ratio so that it averages away the detail the
// smaller picture cannot hold.
constexpr int kLanczosLobes = 3;

// The region of the picture (in picture pixels) resampled to the target size with a
// separable Lanczos-3 kernel, in one pass for any ratio. The region may reach outside
// the picture: what lies outside is opaque white, as a banner's margins are. Only the part
// on the picture is read and filtered (the white beyond it weighs in as one sum), so the
// work grows with that part, not with the region: a region that misses the picture is
// white at once.
//
// Pixel centres line up: output pixel x samples the region at (x + 0.5) * scale - 0.5.
// Taps that fall past the region's edge take the edge pixel, and each output pixel's
// weights are normalised to sum 1, so a flat colour stays exactly flat and the ringing is
// the kernel's own, clamped to 0..255 only in the final rounding.
//
// The result is Format_RGB32, or Format_ARGB32 when the picture has an alpha channel
// (filtered premultiplied, so that transparent pixels lend no colour to their
// neighbours). Other input formats are converted first.
//
// The rows are shared between `threads` worker threads (0: QThread::idealThreadCount());
// every thread count gives the same pixels.
//
// A null image is returned, never a crash, when the picture is null, the region or the
// target is empty, or the region or target is larger than the imaging library takes
// (kMaxPictureBytes as a 4-byte-per-pixel image) or its memory cannot be had.
QImage ResampledRegion(const QImage& picture, const QRect& region, const QSize& target,
                       int threads = 0);
