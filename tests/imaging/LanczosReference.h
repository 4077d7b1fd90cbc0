#pragma once
// A plain double-precision Lanczos-3 resampling to judge the resampler by (the tests and
// resample_quality's table), and the two charts the tests judge it on.
#include <QImage>
#include <QRect>
#include <QSize>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace lanczos_reference {

inline double Kernel(double t)
{
    if (t == 0)
        return 1;
    if (std::abs(t) >= 3)
        return 0;
    const double pt = std::numbers::pi * t;
    return std::sin(pt) / pt * (std::sin(pt / 3) / (pt / 3));
}

// For each output position, its weights over the whole source axis and the span [FLo,
// FHi] outside which they are zero.
struct TAxisWeights {
    std::vector<std::vector<double>> FWeights;
    std::vector<int> FLo, FHi;
};

inline TAxisWeights AxisWeights(int sourceSize, int targetSize)
{
    TAxisWeights axis{std::vector<std::vector<double>>(
                          std::size_t(targetSize), std::vector<double>(std::size_t(sourceSize))),
                      std::vector<int>(std::size_t(targetSize), sourceSize),
                      std::vector<int>(std::size_t(targetSize), -1)};
    auto& weights = axis.FWeights;
    const double scale = double(sourceSize) / targetSize;
    const double stretch = scale > 1 ? scale : 1;
    for (int x = 0; x < targetSize; ++x) {
        const double centre = (x + 0.5) * scale - 0.5;
        double sum = 0;
        for (int j = int(std::floor(centre - 3 * stretch)) - 1;
             j <= int(std::ceil(centre + 3 * stretch)) + 1; ++j) {
            const double w = Kernel((j - centre) / stretch);
            weights[std::size_t(x)][std::size_t(std::clamp(j, 0, sourceSize - 1))] += w;
            sum += w;
        }
        for (int j = 0; j < sourceSize; ++j) {
            double& w = weights[std::size_t(x)][std::size_t(j)];
            w /= sum;
            if (w != 0) {
                axis.FLo[std::size_t(x)] = std::min(axis.FLo[std::size_t(x)], j);
                axis.FHi[std::size_t(x)] = j;
            }
        }
    }
    return axis;
}

// Per channel (B, G, R, A in memory order) doubles, unrounded and unclamped, of the
// region (white outside the picture) resampled to the target, premultiplied when the
// picture has alpha.
inline std::vector<double> Resampled(const QImage& picture, const QRect& region,
                                     const QSize& target)
{
    const bool alpha = picture.hasAlphaChannel();
    const QImage source =
        picture.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    const int sw = region.width(), sh = region.height();
    const int tw = target.width(), th = target.height();
    auto channel = [&](int x, int y, int c) -> double {
        const int px = region.left() + x, py = region.top() + y;
        if (px < 0 || py < 0 || px >= source.width() || py >= source.height())
            return 255;
        return source.constScanLine(py)[px * 4 + c];
    };
    const auto wx = AxisWeights(sw, tw), wy = AxisWeights(sh, th);
    std::vector<double> across(std::size_t(sh) * tw * 4);
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < tw; ++x)
            for (int c = 0; c < 4; ++c) {
                double v = 0;
                for (int j = wx.FLo[std::size_t(x)]; j <= wx.FHi[std::size_t(x)]; ++j)
                    v += wx.FWeights[std::size_t(x)][std::size_t(j)] * channel(j, y, c);
                across[(std::size_t(y) * tw + x) * 4 + c] = v;
            }
    std::vector<double> out(std::size_t(th) * tw * 4);
    for (int y = 0; y < th; ++y)
        for (int j = wy.FLo[std::size_t(y)]; j <= wy.FHi[std::size_t(y)]; ++j) {
            const double w = wy.FWeights[std::size_t(y)][std::size_t(j)];
            for (int i = 0; i < tw * 4; ++i)
                out[std::size_t(y) * tw * 4 + i] += w * across[std::size_t(j) * tw * 4 + i];
        }
    return out;
}

struct TDifference {
    double FMean = 0;
    int FMax = 0;
};

// Each of the B, G and R channels of an RGB32 image against the reference rounded to
// 0..255.
inline std::array<TDifference, 3> ChannelDifferences(const QImage& image,
                                                     const std::vector<double>& reference)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    std::array<TDifference, 3> d;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            for (std::size_t c = 0; c < 3; ++c) {
                const double r = std::clamp(
                    std::round(reference[(std::size_t(y) * rgb.width() + x) * 4 + c]), 0.0, 255.0);
                const int diff = int(std::abs(rgb.constScanLine(y)[x * 4 + int(c)] - r));
                d[c].FMean += diff;
                d[c].FMax = std::max(d[c].FMax, diff);
            }
    for (TDifference& channel : d)
        channel.FMean /= double(rgb.width()) * rgb.height();
    return d;
}

// The three channels together.
inline TDifference Difference(const QImage& image, const std::vector<double>& reference)
{
    TDifference all;
    for (const TDifference& channel : ChannelDifferences(image, reference)) {
        all.FMean += channel.FMean / 3;
        all.FMax = std::max(all.FMax, channel.FMax);
    }
    return all;
}

// Concentric rings whose frequency rises to the Nyquist limit at the corners, each
// channel at its own phase: what aliases, rings or blurs shows at once.
inline QImage ZonePlate(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    const double cx = width / 2.0, cy = height / 2.0;
    const double k = std::numbers::pi / (2 * std::hypot(cx, cy));
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double r2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            auto level = [&](double phase) {
                return int(std::lround(127.5 + 127.5 * std::cos(k * r2 + phase)));
            };
            row[x] = qRgb(level(0), level(2.1), level(4.2));
        }
    }
    return image;
}

// A photo-like picture: smooth colour clouds, a few hard edges and sensor-like noise, the
// same for the same size.
inline QImage NoisyPhoto(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    std::uint32_t state = 12345;
    auto noise = [&] {
        state = state * 1664525u + 1013904223u;
        return int(state >> 27) - 16;
    };
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double u = double(x) / width, v = double(y) / height;
            const bool edge = (x / 37 + y / 23) % 5 == 0;
            const int r = int(120 + 90 * std::sin(6 * u + 2 * v)) + (edge ? 60 : 0);
            const int g = int(110 + 80 * std::cos(5 * v - 3 * u));
            const int b = int(100 + 100 * std::sin(9 * u * v)) - (edge ? 70 : 0);
            row[x] = qRgb(std::clamp(r + noise(), 0, 255), std::clamp(g + noise(), 0, 255),
                          std::clamp(b + noise(), 0, 255));
        }
    }
    return image;
}

} // namespace lanczos_reference
