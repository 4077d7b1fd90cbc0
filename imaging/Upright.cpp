#include "imaging/Upright.h"

#include "imaging/ExifOrientation.h"

#include <algorithm>
#include <cstring>

TPixelRect StoredRect(const TPixelRect& upright, std::int64_t storedWidth,
                      std::int64_t storedHeight, int orientation)
{
    // The upright rectangle's columns [u0, u1) and rows [v0, v1).
    const std::int64_t u0 = upright.X, u1 = upright.X + upright.Width;
    const std::int64_t v0 = upright.Y, v1 = upright.Y + upright.Height;
    const std::int64_t w = storedWidth, h = storedHeight;
    switch (orientation) {
    case 2: // mirrored left to right
        return {w - u1, v0, upright.Width, upright.Height};
    case 3: // turned half round
        return {w - u1, h - v1, upright.Width, upright.Height};
    case 4: // mirrored top to bottom
        return {u0, h - v1, upright.Width, upright.Height};
    case 5: // mirrored across the diagonal from the top left
        return {v0, u0, upright.Height, upright.Width};
    case 6: // to be turned a quarter clockwise
        return {v0, h - u1, upright.Height, upright.Width};
    case 7: // mirrored across the other diagonal
        return {w - v1, h - u1, upright.Height, upright.Width};
    case 8: // to be turned a quarter anticlockwise
        return {w - v1, u0, upright.Height, upright.Width};
    default:
        return upright;
    }
}

void CopyUpright(const unsigned char* stored, std::ptrdiff_t stride, int width, int height,
                 int orientation, unsigned char* out, std::ptrdiff_t outStride)
{
    if (width <= 0 || height <= 0)
        return;
    // The upright pixel (u, v) is the stored one at first + u * du + v * dv (in bytes).
    const std::ptrdiff_t right = std::ptrdiff_t(width - 1) * 4;
    const std::ptrdiff_t bottom = std::ptrdiff_t(height - 1) * stride;
    std::ptrdiff_t first = 0, du = 4, dv = stride;
    switch (orientation) {
    case 2:
        first = right, du = -4, dv = stride;
        break;
    case 3:
        first = bottom + right, du = -4, dv = -stride;
        break;
    case 4:
        first = bottom, du = 4, dv = -stride;
        break;
    case 5:
        first = 0, du = stride, dv = 4;
        break;
    case 6:
        first = bottom, du = -stride, dv = 4;
        break;
    case 7:
        first = bottom + right, du = -stride, dv = -4;
        break;
    case 8:
        first = right, du = stride, dv = -4;
        break;
    default:
        break;
    }
    const int outWidth = SwapsSides(orientation) ? height : width;
    const int outHeight = SwapsSides(orientation) ? width : height;
    if (du == 4) {
        for (int v = 0; v < outHeight; ++v)
            std::memcpy(out + v * outStride, stored + first + v * dv, std::size_t(outWidth) * 4);
        return;
    }
    if (du == -4) {
        // Mirrored rows: each read backwards from its last pixel.
        for (int v = 0; v < outHeight; ++v) {
            auto* to = reinterpret_cast<std::uint32_t*>(out + v * outStride);
            const unsigned char* from = stored + first + std::ptrdiff_t(v) * dv;
            for (int u = 0; u < outWidth; ++u)
                std::memcpy(to + u, from - std::ptrdiff_t(u) * 4, 4);
        }
        return;
    }
    // Tiles of 64 x 64 pixels keep the stored rows a quarter turn reads from in the cache.
    constexpr int kTile = 64;
    for (int tileV = 0; tileV < outHeight; tileV += kTile) {
        const int endV = std::min(outHeight, tileV + kTile);
        for (int tileU = 0; tileU < outWidth; tileU += kTile) {
            const int endU = std::min(outWidth, tileU + kTile);
            for (int v = tileV; v < endV; ++v) {
                auto* to = reinterpret_cast<std::uint32_t*>(out + v * outStride);
                const unsigned char* from = stored + first + std::ptrdiff_t(v) * dv;
                for (int u = tileU; u < endU; ++u) {
                    std::uint32_t pixel;
                    std::memcpy(&pixel, from + std::ptrdiff_t(u) * du, 4);
                    to[u] = pixel;
                }
            }
        }
    }
}
