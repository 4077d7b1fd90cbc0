#pragma once
#include <cstdint>

// The largest picture the library decodes, in bytes of its 4-byte-per-pixel
// image. 2 GiB holds 24000 x 16000 (1.5 GB) and any photo a camera takes today,
// while a header claiming, say, 60000 x 60000 (14.4 GB) is refused before any
// pixel memory is taken.
constexpr std::int64_t kMaxPictureBytes = std::int64_t(2) << 30;

// The most work a JPEG decode may do, in passes over the picture's blocks summed
// over all scans (a scan covers at most one pass). A baseline file takes one pass;
// libjpeg's default progression takes 5.3 for colour and 6 for gray, and encoders
// that write a few dozen scans split the coefficients between them. A crafted file
// of a thousand scans, each a pass over a large picture, would keep the decoder
// busy for a minute; it is refused when its scans reach the budget.
constexpr int kMaxJpegBlockPasses = 32;

// The most memory a JPEG decode may keep for the picture's DCT coefficients, which
// libjpeg holds whole for a progressive file (and a sequential one whose scans each
// carry some of the components): 128 bytes a block, summed over the components. 1 GiB
// holds a 16384 x 16384 picture in 4:2:0 (768 MB) and the largest camera photos, even in
// 4:4:4 (14204 x 10652: 867 MB), while a small file claiming 23170 x 23170 in 4:4:4
// (3 GB) is refused from its header.
constexpr std::int64_t kMaxJpegCoefficientBytes = std::int64_t(1) << 30;

// Qt's BMP reader refuses pictures of more than 16384 x 16384 pixels.
constexpr std::int64_t kMaxBmpPixels = std::int64_t(16384) * 16384;
