#include "imaging/AttentionPlace.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// The longer side of the copy the interest is computed on: enough to tell a face from a
// wall in a banner-sized window, small enough that the whole search after the reduction
// is a few milliseconds.
constexpr int kReducedSide = 512;

// The weights of the three cues, each first scaled to 0..255 per pixel. Integers, so that
// window sums are exact and equal windows really tie.
//  - Edges 2: structure (outlines, text, texture) is what the eye follows first and is
//    present in nearly every subject, so it carries the bulk of the signal.
//  - Saturation 1: colourful things draw the eye, but a broad saturated background (sky,
//    a lawn) must not outweigh the detail in front of it, hence half the edges' weight.
//  - Skin 3: people are what a banner is most often cut around; skin-toned pixels are few
//    and have little saturation or edge of their own, so each counts most.
constexpr std::uint32_t kEdgeWeight = 2;
constexpr std::uint32_t kSaturationWeight = 1;
constexpr std::uint32_t kSkinWeight = 3;
constexpr std::uint32_t kMaxInterest = (kEdgeWeight + kSaturationWeight + kSkinWeight) * 255;

// A skin-like tone in YCbCr (BT.601, full range): the classic chroma box of skin of any
// complexion, and not near black, where the chroma of noise is meaningless. Wood and
// sand fall in it too: the cue is a weight, never a verdict.
constexpr int kSkinMinLuma = 40;
constexpr int kSkinCbLow = 77, kSkinCbHigh = 127;
constexpr int kSkinCrLow = 133, kSkinCrHigh = 173;

// The picture box-averaged in Step x Step blocks (the last row and column of blocks
// averaged over the pixels they have), as packed 0xRRGGBB.
struct TReduced {
    int Width = 0;
    int Height = 0;
    int Step = 1;
    std::vector<std::uint32_t> Pixels;
};

TReduced Reduce(const QImage& image)
{
    TReduced reduced;
    const int width = image.width(), height = image.height();
    const int side = std::max(width, height);
    const int step = std::max(1, (side + kReducedSide - 1) / kReducedSide);
    reduced.Step = step;
    reduced.Width = (width + step - 1) / step;
    reduced.Height = (height + step - 1) / step;
    reduced.Pixels.resize(std::size_t(reduced.Width) * std::size_t(reduced.Height));
    std::vector<std::uint32_t> sums(std::size_t(reduced.Width) * 3);
    for (int by = 0; by < reduced.Height; ++by) {
        std::fill(sums.begin(), sums.end(), 0u);
        const int y0 = by * step, y1 = std::min(height, y0 + step);
        for (int y = y0; y < y1; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int bx = 0; bx < reduced.Width; ++bx) {
                const int x0 = bx * step, x1 = std::min(width, x0 + step);
                std::uint32_t r = 0, g = 0, b = 0;
                for (int x = x0; x < x1; ++x) {
                    const QRgb p = line[x];
                    r += (p >> 16) & 0xFF;
                    g += (p >> 8) & 0xFF;
                    b += p & 0xFF;
                }
                sums[3 * bx] += r;
                sums[3 * bx + 1] += g;
                sums[3 * bx + 2] += b;
            }
        }
        std::uint32_t* out = reduced.Pixels.data() + std::size_t(by) * reduced.Width;
        for (int bx = 0; bx < reduced.Width; ++bx) {
            const int x0 = bx * step, x1 = std::min(width, x0 + step);
            const std::uint32_t count = std::uint32_t((x1 - x0) * (y1 - y0));
            const std::uint32_t r = (sums[3 * bx] + count / 2) / count;
            const std::uint32_t g = (sums[3 * bx + 1] + count / 2) / count;
            const std::uint32_t b = (sums[3 * bx + 2] + count / 2) / count;
            out[bx] = (r << 16) | (g << 8) | b;
        }
    }
    return reduced;
}

bool SkinLike(int r, int g, int b, int luma)
{
    if (luma < kSkinMinLuma)
        return false;
    const int cb = 128 + ((-43 * r - 85 * g + 128 * b) >> 8);
    const int cr = 128 + ((128 * r - 107 * g - 21 * b) >> 8);
    return cb >= kSkinCbLow && cb <= kSkinCbHigh && cr >= kSkinCrLow && cr <= kSkinCrHigh;
}

// The interest of each pixel of the reduced copy.
std::vector<std::uint32_t> InterestMap(const TReduced& reduced)
{
    const int w = reduced.Width, h = reduced.Height;
    const std::size_t count = std::size_t(w) * std::size_t(h);
    std::vector<std::uint8_t> luma(count);
    std::vector<std::uint32_t> interest(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t p = reduced.Pixels[i];
        const int r = int(p >> 16) & 0xFF, g = int(p >> 8) & 0xFF, b = int(p) & 0xFF;
        const int y = (77 * r + 150 * g + 29 * b + 128) >> 8;
        luma[i] = std::uint8_t(y);
        const int saturation = std::max({r, g, b}) - std::min({r, g, b});
        interest[i] = kSaturationWeight * std::uint32_t(saturation) +
                      (SkinLike(r, g, b, y) ? kSkinWeight * 255u : 0u);
    }
    // Sobel on the luma, the border repeated outwards (so the picture's own border is no
    // edge); |gx| + |gy| of a full black-to-white step is 4 * 255.
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* above = luma.data() + std::size_t(std::max(y - 1, 0)) * w;
        const std::uint8_t* here = luma.data() + std::size_t(y) * w;
        const std::uint8_t* below = luma.data() + std::size_t(std::min(y + 1, h - 1)) * w;
        for (int x = 0; x < w; ++x) {
            const int l = std::max(x - 1, 0), r = std::min(x + 1, w - 1);
            const int gx =
                (above[r] + 2 * here[r] + below[r]) - (above[l] + 2 * here[l] + below[l]);
            const int gy =
                (below[l] + 2 * below[x] + below[r]) - (above[l] + 2 * above[x] + above[r]);
            const int edge = std::min(255, (std::abs(gx) + std::abs(gy)) / 4);
            interest[std::size_t(y) * w + x] += kEdgeWeight * std::uint32_t(edge);
        }
    }
    return interest;
}

// The frame's side in blocks of the copy, at least one and at most the copy's side.
int ReducedSide(int frame, int step, int reduced)
{
    return std::clamp((frame + step / 2) / step, 1, reduced);
}

// The picture's place on one axis of the copy's window at `at` of `last + 1` places.
int PictureCoordinate(int at, int last, int picture, int frame)
{
    const int range = picture - frame;
    if (range < 0 || last == 0)
        return range / 2;
    return int((2 * std::int64_t(at) * range + last) / (2 * std::int64_t(last)));
}

} // namespace

QPoint CentredPlace(const QSize& picture, const QSize& frame)
{
    const int pw = std::max(0, picture.width()), ph = std::max(0, picture.height());
    const int fw = std::max(0, frame.width()), fh = std::max(0, frame.height());
    return QPoint((pw - fw) / 2, (ph - fh) / 2);
}

QPoint AttentionPlace(const QImage& picture, const QSize& frame)
{
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return CentredPlace(picture.size(), frame);
    QImage converted;
    const QImage* image = &picture;
    switch (picture.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        break;
    default:
        converted = picture.convertToFormat(QImage::Format_RGB32);
        image = &converted;
    }
    const int width = picture.width(), height = picture.height();
    const int fw = std::max(0, frame.width()), fh = std::max(0, frame.height());

    const TReduced reduced = Reduce(*image);
    const std::vector<std::uint32_t> interest = InterestMap(reduced);
    const int w = reduced.Width, h = reduced.Height;

    // The summed-area table: sat[y * (w + 1) + x] is the sum over the rows above y and the
    // columns left of x. At most 512 x 512 pixels of at most kMaxInterest: within 32 bits.
    static_assert(std::uint64_t(kReducedSide) * kReducedSide * kMaxInterest <= UINT32_MAX);
    const int stride = w + 1;
    std::vector<std::uint32_t> sat(std::size_t(stride) * std::size_t(h + 1), 0);
    for (int y = 0; y < h; ++y) {
        std::uint32_t row = 0;
        for (int x = 0; x < w; ++x) {
            row += interest[std::size_t(y) * w + x];
            sat[std::size_t(y + 1) * stride + x + 1] = sat[std::size_t(y) * stride + x + 1] + row;
        }
    }

    // An axis the frame does not fit has one place: the whole copy.
    const int ww = fw > width ? w : ReducedSide(fw, reduced.Step, w);
    const int wh = fh > height ? h : ReducedSide(fh, reduced.Step, h);
    const int lastX = w - ww, lastY = h - wh;
    std::uint32_t best = 0;
    std::int64_t bestDistance = 0;
    int bestX = 0, bestY = 0;
    bool found = false;
    // Rows top to bottom, each left to right: of windows equally interesting and equally
    // near the centre the first found is the topmost, then the leftmost.
    for (int y = 0; y <= lastY; ++y) {
        const std::uint32_t* top = sat.data() + std::size_t(y) * stride;
        const std::uint32_t* bottom = sat.data() + std::size_t(y + wh) * stride;
        const std::int64_t dy = 2 * std::int64_t(y) + wh - h;
        for (int x = 0; x <= lastX; ++x) {
            const std::uint32_t sum = bottom[x + ww] - bottom[x] - top[x + ww] + top[x];
            const std::int64_t dx = 2 * std::int64_t(x) + ww - w;
            const std::int64_t distance = dx * dx + dy * dy;
            if (!found || sum > best || (sum == best && distance < bestDistance)) {
                found = true;
                best = sum;
                bestDistance = distance;
                bestX = x;
                bestY = y;
            }
        }
    }
    return QPoint(PictureCoordinate(bestX, lastX, width, fw),
                  PictureCoordinate(bestY, lastY, height, fh));
}
