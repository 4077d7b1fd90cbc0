#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPoint>

// A picture whose every pixel tells where it lies: red = x, green = y (mod 256),
// blue = 0x80, so any shift or swap of a copied rectangle shows.
inline QImage CoordinatePicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb(x & 0xFF, y & 0xFF, 0x80);
    }
    return image;
}

inline QRgb PictureColorAt(int x, int y)
{
    return qRgb(x & 0xFF, y & 0xFF, 0x80);
}

inline constexpr QRgb kWhite = 0xFFFFFFFF;
