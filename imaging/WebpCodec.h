#pragma once
#include <QByteArray>
#include <QImage>

// The WebP encoder's choices. Lossy WebP takes a quality; lossless WebP keeps every
// pixel, and its quality is the effort spent on making the file small. The other
// settings are libwebp's defaults, as its cwebp tool uses them.
struct TWebpEncoding {
    bool Lossless = false;
    int Quality = 85; // 1 .. 100; clamped (lossless: 75, libwebp's effort)

    friend bool operator==(const TWebpEncoding&, const TWebpEncoding&) = default;
};

// The largest width and height a WebP file can hold.
constexpr int kMaxWebpSide = 16383;

// Encodes the picture as WebP with libwebp: a picture with an alpha channel keeps it,
// any other is written without one. Lossless WebP keeps the colour under transparent
// pixels too, so it decodes to exactly the pixels given. Throws EImagingError for a null
// picture, one wider or taller than kMaxWebpSide, or when the encoder fails.
QByteArray EncodeWebp(const QImage& image, const TWebpEncoding& encoding);
