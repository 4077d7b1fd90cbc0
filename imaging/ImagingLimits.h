#pragma once
#include <cstdint>

// The largest picture the library decodes, in bytes of its 4-byte-per-pixel
// image. 2 GiB holds 24000 x 16000 (1.5 GB) and any photo a camera takes today,
// while a header claiming, say, 60000 x 60000 (14.4 GB) is refused before any
// pixel memory is taken.
constexpr std::int64_t kMaxPictureBytes = std::int64_t(2) << 30;

// The most scans a JPEG file may hold. Encoders write up to a few dozen for a
// progressive file; a crafted file with thousands of scans, each a pass over the
// whole picture, could otherwise keep the decoder busy for minutes.
constexpr int kMaxJpegScans = 1000;

// Qt's BMP reader refuses pictures of more than 16384 x 16384 pixels.
constexpr std::int64_t kMaxBmpPixels = std::int64_t(16384) * 16384;
