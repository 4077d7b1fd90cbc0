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

// Qt's BMP reader refuses pictures of more than 16384 x 16384 pixels.
constexpr std::int64_t kMaxBmpPixels = std::int64_t(16384) * 16384;
