#pragma once
#include <QByteArray>
#include <QImage>

// The AVIF encoder's choices. The quality runs as JPEG's and WebP's do (1 .. 100) and is
// turned into AV1's quantizer (0 .. 63) as libavif's later versions turn theirs; the speed
// is libavif's (0 slowest .. 10 fastest), 6 being the default of its avifenc tool, the
// one its authors give for still pictures.
struct TAvifEncoding {
    int Quality = 60;        // 1 .. 100; clamped
    int Speed = 6;           // 0 .. 10; clamped
    bool FullChroma = false; // 4:4:4 instead of 4:2:0
    friend bool operator==(const TAvifEncoding&, const TAvifEncoding&) = default;
};

// The quantizer a quality stands for: 100 is 0 (lossless colour), 1 is 62.
int AvifQuantizer(int quality);

// Encodes the picture as an 8-bit AVIF with libavif and its aom encoder: full-range
// BT.601 YCbCr, one thread (save all encodes several banners at once). A picture with an
// alpha channel keeps it, coded losslessly as avifenc does. A non-empty iccProfile is
// embedded as the picture's profile; without one the file says sRGB (nclx 1/13/6). No other
// metadata is written. Throws EImagingError for a null picture or when the encoder fails.
QByteArray EncodeAvif(const QImage& image, const TAvifEncoding& encoding = {},
                      const QByteArray& iccProfile = {});
