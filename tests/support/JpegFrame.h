#pragma once
// What a JPEG file's frame header says: its SOF marker (0xC0 baseline, 0xC2 progressive)
// and the first component's sampling factors (2 x 2 for 4:2:0, 1 x 1 for 4:4:4).
#include <QByteArray>

#include <optional>

struct TJpegFrame {
    int Marker = 0;
    int LumaH = 0, LumaV = 0;
};

// The segments are walked from the start of the file to the first SOF0, SOF1 or SOF2.
inline std::optional<TJpegFrame> JpegFrameOf(const QByteArray& jpeg)
{
    const auto byte = [&](qsizetype at) { return at < jpeg.size() ? int(uchar(jpeg[at])) : -1; };
    for (qsizetype at = 2; at + 4 < jpeg.size();) {
        if (byte(at) != 0xFF)
            return std::nullopt;
        const int marker = byte(at + 1);
        const int length = byte(at + 2) << 8 | byte(at + 3);
        // Length, precision, height, width, component count, then the first component.
        if (marker >= 0xC0 && marker <= 0xC2)
            return TJpegFrame{marker, byte(at + 11) >> 4, byte(at + 11) & 0xF};
        at += 2 + length;
    }
    return std::nullopt;
}
