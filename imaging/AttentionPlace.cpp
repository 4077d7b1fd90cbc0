#include "imaging/AttentionPlace.h"

#include "imaging/JpegCodec.h"
#include "imaging/PictureLoader.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <exception>

namespace {

// The weights, chosen on half of the labelled set of bench/attention (README: what each
// adds there). Each cue is first scaled to a mean of 1 over the picture, so that a picture's
// overall contrast does not decide which cue leads.
//  - Contrast with the surroundings 6: a subject is a thing that differs from what is
//    around it, in colour or lightness, measured against two sizes of surroundings so that
//    small and large subjects both stand out. It tells a kite from the sky around it, where
//    edges alone reward the texture of grass or a wall.
//  - Skin 6: people; a weight, never a verdict (wood and sand fall in the box too).
constexpr float kContrastWeight = 6.0f;
constexpr float kSkinWeight = 6.0f;
// Interest is squared after the weighting: a few strongly salient cells (the subject) then
// outweigh many mildly textured ones (the background).
constexpr float kPeakPower = 2.0f;
// What a window loses for the interest its edges cut through (as a share of the picture's
// interest, like what it holds): a window that cuts through a subject loses to one that
// holds it whole. An edge on the picture's own border cuts nothing.
constexpr double kEdgeCutWeight = 8.0;
// The pull toward the middle: a window at the far end of its range of places gives up this
// share of the picture's interest against one in the middle (quadratic in between).
// Photographers centre their subjects more often than not; a clear subject elsewhere still
// wins.
constexpr double kCentrePull = 0.15;
// And down the picture, toward the upper third, where heads and horizons sit.
constexpr double kUpperThirdPull = 0.2;

// A skin-like tone in YCbCr (BT.601, full range): the classic chroma box of skin of any
// complexion, and not near black, where the chroma of noise is meaningless.
constexpr int kSkinMinLuma = 40;
constexpr int kSkinCbLow = 77, kSkinCbHigh = 127;
constexpr int kSkinCrLow = 133, kSkinCrHigh = 173;

bool SkinLike(int r, int g, int b)
{
    const int luma = (77 * r + 150 * g + 29 * b + 128) >> 8;
    if (luma < kSkinMinLuma)
        return false;
    const int cb = 128 + ((-43 * r - 85 * g + 128 * b) >> 8);
    const int cr = 128 + ((128 * r - 107 * g - 21 * b) >> 8);
    return cb >= kSkinCbLow && cb <= kSkinCbHigh && cr >= kSkinCrLow && cr <= kSkinCrHigh;
}

// The cells of the map for a picture: one cell per Step x Step block of picture pixels.
int CellStep(const QSize& picture)
{
    const int side = std::max(picture.width(), picture.height());
    return std::max(1, (side + kAttentionMapSide - 1) / kAttentionMapSide);
}

// Where each cell's block begins on one axis of the copy: the picture's block boundaries
// scaled to the copy, each block at least one copy pixel wide.
std::vector<int> CellEdges(int cells, int step, int picture, int copy)
{
    std::vector<int> edges(std::size_t(cells) + 1);
    for (int i = 0; i <= cells; ++i) {
        const std::int64_t at = std::min<std::int64_t>(std::int64_t(i) * step, picture);
        edges[std::size_t(i)] = int(at * copy / picture);
    }
    for (int i = 1; i <= cells; ++i)
        edges[std::size_t(i)] = std::max(edges[std::size_t(i)], edges[std::size_t(i) - 1] + 1);
    for (int i = cells; i > 0 && edges[std::size_t(i)] > copy; --i)
        edges[std::size_t(i) - 1] = std::min(edges[std::size_t(i) - 1], edges[std::size_t(i)] - 1);
    edges[std::size_t(cells)] = std::min(edges[std::size_t(cells)], copy);
    return edges;
}

// The copy box-averaged into the map's cells, as r, g, b in 0..255.
std::vector<std::array<float, 3>> CellColours(const QImage& copy, int width, int height,
                                              const std::vector<int>& xs,
                                              const std::vector<int>& ys)
{
    std::vector<std::array<float, 3>> colours(std::size_t(width) * std::size_t(height));
    std::vector<std::uint64_t> sums(std::size_t(width) * 3);
    for (int cy = 0; cy < height; ++cy) {
        std::fill(sums.begin(), sums.end(), 0u);
        const int y0 = ys[std::size_t(cy)], y1 = std::max(y0 + 1, ys[std::size_t(cy) + 1]);
        for (int y = y0; y < y1 && y < copy.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(copy.constScanLine(y));
            for (int cx = 0; cx < width; ++cx) {
                std::uint32_t r = 0, g = 0, b = 0;
                for (int x = xs[std::size_t(cx)]; x < xs[std::size_t(cx) + 1]; ++x) {
                    r += qRed(line[x]);
                    g += qGreen(line[x]);
                    b += qBlue(line[x]);
                }
                sums[3 * std::size_t(cx)] += r;
                sums[3 * std::size_t(cx) + 1] += g;
                sums[3 * std::size_t(cx) + 2] += b;
            }
        }
        for (int cx = 0; cx < width; ++cx) {
            const std::uint64_t count =
                std::uint64_t(xs[std::size_t(cx) + 1] - xs[std::size_t(cx)]) *
                std::uint64_t(std::min(y1, copy.height()) - y0);
            const float n = float(std::max<std::uint64_t>(count, 1));
            colours[std::size_t(cy) * width + cx] = {float(sums[3 * std::size_t(cx)]) / n,
                                                     float(sums[3 * std::size_t(cx) + 1]) / n,
                                                     float(sums[3 * std::size_t(cx) + 2]) / n};
        }
    }
    return colours;
}

// sRGB (0..255) to CIELAB under D65.
std::array<float, 3> Lab(const std::array<float, 3>& rgb)
{
    auto linear = [](float c) {
        c /= 255.0f;
        return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    };
    const float r = linear(rgb[0]), g = linear(rgb[1]), b = linear(rgb[2]);
    const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
    const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
    auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
    const float fx = f(x), fy = f(y), fz = f(z);
    return {116.0f * fy - 16.0f, 500.0f * (fx - fy), 200.0f * (fy - fz)};
}

// The mean of each channel over the (2r+1)^2 box around each cell, the box shrunk at the
// map's border.
std::vector<std::array<float, 3>> BoxMean(const std::vector<std::array<float, 3>>& lab, int w,
                                          int h, int radius)
{
    const int stride = w + 1;
    std::vector<std::array<double, 3>> sat(std::size_t(stride) * std::size_t(h + 1),
                                           std::array<double, 3>{0, 0, 0});
    for (int y = 0; y < h; ++y) {
        std::array<double, 3> row{0, 0, 0};
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < 3; ++c) {
                row[std::size_t(c)] += lab[std::size_t(y) * w + x][std::size_t(c)];
                sat[std::size_t(y + 1) * stride + x + 1][std::size_t(c)] =
                    sat[std::size_t(y) * stride + x + 1][std::size_t(c)] + row[std::size_t(c)];
            }
        }
    }
    std::vector<std::array<float, 3>> mean(lab.size());
    for (int y = 0; y < h; ++y) {
        const int y0 = std::max(0, y - radius), y1 = std::min(h, y + radius + 1);
        for (int x = 0; x < w; ++x) {
            const int x0 = std::max(0, x - radius), x1 = std::min(w, x + radius + 1);
            const double n = double(y1 - y0) * double(x1 - x0);
            for (int c = 0; c < 3; ++c) {
                const double sum = sat[std::size_t(y1) * stride + x1][std::size_t(c)] -
                                   sat[std::size_t(y0) * stride + x1][std::size_t(c)] -
                                   sat[std::size_t(y1) * stride + x0][std::size_t(c)] +
                                   sat[std::size_t(y0) * stride + x0][std::size_t(c)];
                mean[std::size_t(y) * w + x][std::size_t(c)] = float(sum / n);
            }
        }
    }
    return mean;
}

float Distance(const std::array<float, 3>& a, const std::array<float, 3>& b)
{
    const float d0 = a[0] - b[0], d1 = a[1] - b[1], d2 = a[2] - b[2];
    return std::sqrt(d0 * d0 + d1 * d1 + d2 * d2);
}

// Scales a cue so that its mean over the map is 1 (a cue that is 0 everywhere stays 0).
void ToUnitMean(std::vector<float>& cue)
{
    double sum = 0;
    for (const float v : cue)
        sum += v;
    if (sum <= 0)
        return;
    const float scale = float(double(cue.size()) / sum);
    for (float& v : cue)
        v *= scale;
}

// The picture's place on one axis of the map's window at `at` of `last + 1` places.
int PictureCoordinate(int at, int last, int picture, int frame)
{
    const int range = picture - frame;
    if (range < 0 || last == 0)
        return range / 2;
    return int((2 * std::int64_t(at) * range + last) / (2 * std::int64_t(last)));
}

// The frame's side in cells, at least one and at most the map's side.
int CellSide(int frame, int picture, int cells)
{
    const std::int64_t side =
        (2 * std::int64_t(frame) * cells + picture) / (2 * std::int64_t(picture));
    return int(std::clamp<std::int64_t>(side, 1, cells));
}

} // namespace

QPoint CentredPlace(const QSize& picture, const QSize& frame)
{
    const int pw = std::max(0, picture.width()), ph = std::max(0, picture.height());
    const int fw = std::max(0, frame.width()), fh = std::max(0, frame.height());
    return QPoint((pw - fw) / 2, (ph - fh) / 2);
}

TAttentionMap AttentionMapOf(const QImage& copy, const QSize& picture)
{
    TAttentionMap map;
    if (copy.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return map;
    QImage converted;
    const QImage* image = &copy;
    switch (copy.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        break;
    default:
        converted = copy.convertToFormat(QImage::Format_RGB32);
        image = &converted;
    }
    const int step = CellStep(picture);
    const int w = (picture.width() + step - 1) / step, h = (picture.height() + step - 1) / step;
    map.Picture = picture;
    map.Width = w;
    map.Height = h;
    const std::vector<std::array<float, 3>> rgb =
        CellColours(*image, w, h, CellEdges(w, step, picture.width(), image->width()),
                    CellEdges(h, step, picture.height(), image->height()));
    const std::size_t count = rgb.size();
    std::vector<std::array<float, 3>> lab(count);
    std::vector<float> skin(count);
    for (std::size_t i = 0; i < count; ++i) {
        lab[i] = Lab(rgb[i]);
        skin[i] = SkinLike(int(rgb[i][0] + 0.5f), int(rgb[i][1] + 0.5f), int(rgb[i][2] + 0.5f))
                      ? 1.0f
                      : 0.0f;
    }
    // Centre (a cell and its neighbours) against surroundings of about a twelfth and a
    // quarter of the picture.
    const int side = std::max(w, h);
    const std::vector<std::array<float, 3>> centre = BoxMean(lab, w, h, 1);
    const std::vector<std::array<float, 3>> near = BoxMean(lab, w, h, std::max(2, side / 24));
    const std::vector<std::array<float, 3>> far = BoxMean(lab, w, h, std::max(3, side / 8));
    std::vector<float> contrast(count);
    for (std::size_t i = 0; i < count; ++i)
        contrast[i] = Distance(centre[i], near[i]) + Distance(centre[i], far[i]);
    ToUnitMean(contrast);
    // Skin counts by its share of the picture: a face in a landscape is worth more per
    // cell than a sandy beach is (at most 4 means' worth).
    ToUnitMean(skin);
    map.Interest.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const float v = kContrastWeight * contrast[i] + kSkinWeight * std::min(skin[i], 4.0f);
        map.Interest[i] = std::pow(v, kPeakPower);
    }
    ToUnitMean(map.Interest);
    return map;
}

QPoint AttentionPlace(const TAttentionMap& map, const QSize& frame)
{
    const QSize picture = map.Picture;
    if (map.Width <= 0 || map.Height <= 0)
        return CentredPlace(picture, frame);
    const int width = picture.width(), height = picture.height();
    const int fw = std::max(0, frame.width()), fh = std::max(0, frame.height());
    const int w = map.Width, h = map.Height;

    const int stride = w + 1;
    std::vector<double> sat(std::size_t(stride) * std::size_t(h + 1), 0);
    for (int y = 0; y < h; ++y) {
        double row = 0;
        for (int x = 0; x < w; ++x) {
            row += map.Interest[std::size_t(y) * w + x];
            sat[std::size_t(y + 1) * stride + x + 1] = sat[std::size_t(y) * stride + x + 1] + row;
        }
    }
    const double total = sat.back();
    if (total <= 0)
        return CentredPlace(picture, frame);
    auto sum = [&](int x0, int y0, int x1, int y1) {
        return sat[std::size_t(y1) * stride + x1] - sat[std::size_t(y0) * stride + x1] -
               sat[std::size_t(y1) * stride + x0] + sat[std::size_t(y0) * stride + x0];
    };

    // What a boundary between two neighbouring cells cuts: the lesser interest of the two,
    // so that a window's edge along a subject's outline (interest inside, little outside)
    // cuts little and one through the subject's middle cuts much. Summed down each
    // boundary between columns (across) and along each boundary between rows (down).
    std::vector<double> acrossCut(std::size_t(w + 1) * std::size_t(h + 1), 0);
    std::vector<double> downCut(std::size_t(h + 1) * std::size_t(w + 1), 0);
    auto at = [&](int x, int y) { return double(map.Interest[std::size_t(y) * w + x]); };
    for (int x = 1; x < w; ++x)
        for (int y = 0; y < h; ++y)
            acrossCut[std::size_t(x) * (h + 1) + y + 1] =
                acrossCut[std::size_t(x) * (h + 1) + y] + std::min(at(x - 1, y), at(x, y));
    for (int y = 1; y < h; ++y)
        for (int x = 0; x < w; ++x)
            downCut[std::size_t(y) * (w + 1) + x + 1] =
                downCut[std::size_t(y) * (w + 1) + x] + std::min(at(x, y - 1), at(x, y));
    auto cutAcross = [&](int x, int y0, int y1) {
        return acrossCut[std::size_t(x) * (h + 1) + y1] - acrossCut[std::size_t(x) * (h + 1) + y0];
    };
    auto cutDown = [&](int y, int x0, int x1) {
        return downCut[std::size_t(y) * (w + 1) + x1] - downCut[std::size_t(y) * (w + 1) + x0];
    };

    // An axis the frame does not fit has one place: the whole map.
    const int ww = fw > width ? w : CellSide(fw, width, w);
    const int wh = fh > height ? h : CellSide(fh, height, h);
    const int lastX = w - ww, lastY = h - wh;
    double best = 0;
    std::int64_t bestDistance = 0;
    int bestX = 0, bestY = 0;
    bool found = false;
    for (int y = 0; y <= lastY; ++y) {
        const std::int64_t dy = 2 * std::int64_t(y) + wh - h;
        const double py = lastY > 0 ? double(dy) / double(lastY) : 0.0;
        for (int x = 0; x <= lastX; ++x) {
            const std::int64_t dx = 2 * std::int64_t(x) + ww - w;
            const double px = lastX > 0 ? double(dx) / double(lastX) : 0.0;
            // The map's own border cuts nothing: its boundaries there are 0.
            const double cut = cutAcross(x, y, y + wh) + cutAcross(x + ww, y, y + wh) +
                               cutDown(y, x, x + ww) + cutDown(y + wh, x, x + ww);
            const double inside = sum(x, y, x + ww, y + wh) / total;
            const double third = py + 1.0 / 3.0;
            const double score = inside - kEdgeCutWeight * cut / total -
                                 kCentrePull * (px * px + py * py) -
                                 kUpperThirdPull * third * third;
            const std::int64_t distance = dx * dx + dy * dy;
            // Scores within a rounding error count as equal, so that equal windows tie
            // the same way on every machine.
            if (!found || score > best + 1e-12 ||
                (std::abs(score - best) <= 1e-12 && distance < bestDistance)) {
                found = true;
                best = score;
                bestDistance = distance;
                bestX = x;
                bestY = y;
            }
        }
    }
    return QPoint(PictureCoordinate(bestX, lastX, width, fw),
                  PictureCoordinate(bestY, lastY, height, fh));
}

QPoint AttentionPlace(const QImage& picture, const QSize& frame)
{
    return AttentionPlace(AttentionMapOf(picture, picture.size()), frame);
}

TAttentionCopy AttentionCopyOfFile(const QString& path, TOrientationRule rule)
{
    TAttentionCopy copy;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) {
        copy.Copy = DecodeJpegReduced(path, 4 * kAttentionMapSide, rule, &copy.Picture);
        return copy;
    }
    copy.Copy = LoadPictureFile(path, rule);
    copy.Picture = copy.Copy.size();
    return copy;
}

TAttentionMap AttentionMapOfFile(const QString& path, TOrientationRule rule)
{
    const TAttentionCopy copy = AttentionCopyOfFile(path, rule);
    return AttentionMapOf(copy.Copy, copy.Picture);
}

QPoint AttentionPlaceOfFile(const QString& path, TOrientationRule rule, const QSize& frame)
{
    return AttentionPlace(AttentionMapOfFile(path, rule), frame);
}

TAttentionMap AttentionMapOfLoaded(const QString& path, TOrientationRule rule, const QImage& loaded)
{
    if (!path.isEmpty()) {
        try {
            TAttentionMap map = AttentionMapOfFile(path, rule);
            if (map.Picture == loaded.size())
                return map;
        } catch (const std::exception&) {
            // The loaded picture is what the user sees: its own map stands in.
        }
    }
    return AttentionMapOf(loaded, loaded.size());
}
