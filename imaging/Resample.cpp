#include "imaging/Resample.h"

#include "imaging/ImagingLimits.h"
#include "imaging/PictureMemory.h"

#include <QThread>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <numbers>
#include <numeric>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr std::uint32_t kResampleWhite = 0xFFFFFFFFu;
constexpr int kResampleMaxThreads = 64;

// A pixel's four channels as one SIMD register (SSE on x86-64, NEON on ARM).
typedef float TFloat4 __attribute__((vector_size(16)));
typedef int TInt4 __attribute__((vector_size(16)));

double LanczosKernel(double t)
{
    t = std::abs(t);
    if (t >= kLanczosLobes)
        return 0;
    if (t < 1e-12)
        return 1;
    const double nearest = std::round(t);
    if (std::abs(t - nearest) < 1e-12)
        return 0; // the kernel's zeros, exactly, so that 1:1 copies the pixels
    const double pt = std::numbers::pi * t;
    return kLanczosLobes * std::sin(pt) * std::sin(pt / kLanczosLobes) / (pt * pt);
}

// The weights of one axis: for each output position the first source index it reads
// and that many consecutive weights, summing to 1.
struct TResampleAxis {
    std::vector<int> FStart;
    std::vector<int> FCount;
    std::vector<std::size_t> FOffset;
    std::vector<float> FWeights;
    int FMaxCount = 0;
};

// The weights across in fixed point, for integer multiply-adds straight from the bytes:
// each column reads FTaps pixels from FStart (the largest count rounded up to a multiple
// of 4, the spare taps weighing 0), its weights in units of 1 / kColumnUnit summing to
// exactly kColumnUnit. A window that would pass the row's end starts earlier, with its
// spare taps first, unless the row is narrower than FTaps: then the row is copied with
// zeros after it (FPadRows).
constexpr int kColumnBits = 14;
constexpr int kColumnUnit = 1 << kColumnBits;

struct TColumnWeights {
    std::vector<int> FStart;
    std::vector<std::int16_t> FWeights;
    int FTaps = 0;
    bool FPadRows = false;
    // For a row that only partly meets the picture: each column's weight of the white
    // beyond it, in the same units; empty when every tap lies on the picture.
    std::vector<int> FWhite;
};

TColumnWeights ColumnWeights(const TResampleAxis& axis, int sourceSize)
{
    TColumnWeights columns;
    const std::size_t count = axis.FStart.size();
    columns.FTaps = (axis.FMaxCount + 3) / 4 * 4;
    columns.FPadRows = columns.FTaps > sourceSize;
    const auto taps = std::size_t(columns.FTaps);
    columns.FStart.resize(count);
    columns.FWeights.assign(count * taps, 0);
    for (std::size_t x = 0; x < count; ++x) {
        const int lo = axis.FStart[x];
        const int shift = columns.FPadRows ? 0 : std::max(0, lo + columns.FTaps - sourceSize);
        columns.FStart[x] = lo - shift;
        std::int16_t* weights = columns.FWeights.data() + x * taps;
        // Rounding the running sum keeps the total exact (a flat colour stays flat) and
        // each weight within one unit of its own value.
        double running = 0;
        long rounded = 0;
        for (int j = 0; j < axis.FCount[x]; ++j) {
            running += axis.FWeights[axis.FOffset[x] + std::size_t(j)];
            const long next = std::lround(running * kColumnUnit);
            weights[shift + j] = static_cast<std::int16_t>(next - rounded);
            rounded = next;
        }
    }
    return columns;
}

// The columns of `full` restricted to the taps within [inside, insideEnd) of the region,
// laid out over those columns alone: each column's taps outside weigh white, which is
// summed once (FWhite) instead of read pixel by pixel. Integer weights split this way
// give the very sums of the whole row.
TColumnWeights ClippedColumns(const TColumnWeights& full, int inside, int insideEnd)
{
    const int width = insideEnd - inside;
    const std::size_t count = full.FStart.size();
    const auto fullTaps = std::size_t(full.FTaps);
    std::vector<int> first(count), taken(count);
    int most = 0;
    for (std::size_t x = 0; x < count; ++x) {
        first[x] = std::max(full.FStart[x], inside);
        taken[x] = std::max(0, std::min(full.FStart[x] + full.FTaps, insideEnd) - first[x]);
        most = std::max(most, taken[x]);
    }
    TColumnWeights columns;
    columns.FTaps = (most + 3) / 4 * 4;
    columns.FPadRows = columns.FTaps > width;
    const auto taps = std::size_t(columns.FTaps);
    columns.FStart.assign(count, 0);
    columns.FWeights.assign(count * taps, 0);
    columns.FWhite.assign(count, 0);
    for (std::size_t x = 0; x < count; ++x) {
        const std::int16_t* weights = full.FWeights.data() + x * fullTaps;
        int total = 0;
        for (std::size_t k = 0; k < fullTaps; ++k)
            total += weights[k];
        if (taken[x] == 0) {
            columns.FWhite[x] = total;
            continue;
        }
        const int start = first[x] - inside;
        const int shift = columns.FPadRows ? 0 : std::max(0, start + columns.FTaps - width);
        columns.FStart[x] = start - shift;
        const std::int16_t* kept = weights + (first[x] - full.FStart[x]);
        std::copy_n(kept, taken[x], columns.FWeights.data() + x * taps + std::size_t(shift));
        columns.FWhite[x] = total - std::accumulate(kept, kept + taken[x], 0);
    }
    return columns;
}

TResampleAxis ResampleAxis(int sourceSize, int targetSize)
{
    TResampleAxis axis;
    axis.FStart.resize(std::size_t(targetSize));
    axis.FCount.resize(std::size_t(targetSize));
    axis.FOffset.resize(std::size_t(targetSize));
    const double scale = double(sourceSize) / targetSize;
    const double stretch = std::max(scale, 1.0);
    const double support = kLanczosLobes * stretch;
    std::vector<double> merged;
    for (int x = 0; x < targetSize; ++x) {
        const double centre = (x + 0.5) * scale - 0.5;
        const auto first = static_cast<std::int64_t>(std::floor(centre - support)) + 1;
        const auto last = static_cast<std::int64_t>(std::ceil(centre + support)) - 1;
        // Taps past the edges fold onto the edge pixels.
        const int lo = int(std::clamp<std::int64_t>(first, 0, sourceSize - 1));
        const int hi = int(std::clamp<std::int64_t>(last, 0, sourceSize - 1));
        merged.assign(std::size_t(hi - lo + 1), 0.0);
        double sum = 0;
        for (std::int64_t j = first; j <= last; ++j) {
            const double w = LanczosKernel((double(j) - centre) / stretch);
            merged[std::size_t(std::clamp<std::int64_t>(j, lo, hi) - lo)] += w;
            sum += w;
        }
        // The kernel's zeros stay in (as exact zeros, so 1:1 still copies the pixels):
        // trimming them would let a window start before the previous one's.
        axis.FStart[std::size_t(x)] = lo;
        axis.FCount[std::size_t(x)] = hi - lo + 1;
        axis.FOffset[std::size_t(x)] = axis.FWeights.size();
        for (const double w : merged)
            axis.FWeights.push_back(float(w / sum));
        axis.FMaxCount = std::max(axis.FMaxCount, hi - lo + 1);
    }
    return axis;
}

struct TResampleJob {
    const QImage* FPicture;
    std::int64_t FLeft, FTop; // the region's origin in picture pixels
    // The part of the region on the picture, in region pixels: [begin, end) across and down.
    int FInsideLeft, FInsideRight, FInsideTop, FInsideBottom;
    int FTargetWidth;
    bool FPremultiplied;
    const TColumnWeights* FColumns;
    const TResampleAxis* FRows;
    QImage* FOutput;
};

// One output pixel's sums across, in units of 1 / kColumnUnit: `taps` pixels from
// `bytes` times their weights.
TInt4 ColumnSum(const unsigned char* bytes, const std::int16_t* weights, int taps)
{
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    __m128i sum = zero;
    for (int k = 0; k < taps; k += 4, bytes += 16, weights += 4) {
        // Pixels 0 1 2 3 to the channels of 0 and 1 side by side, then of 2 and 3.
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
        const __m128i even = _mm_shuffle_epi32(four, _MM_SHUFFLE(3, 1, 2, 0));
        const __m128i paired = _mm_unpacklo_epi8(even, _mm_srli_si128(even, 8));
        std::int32_t w01, w23;
        std::memcpy(&w01, weights, 4);
        std::memcpy(&w23, weights + 2, 4);
        sum = _mm_add_epi32(sum,
                            _mm_madd_epi16(_mm_unpacklo_epi8(paired, zero), _mm_set1_epi32(w01)));
        sum = _mm_add_epi32(sum,
                            _mm_madd_epi16(_mm_unpackhi_epi8(paired, zero), _mm_set1_epi32(w23)));
    }
    return TInt4(sum);
#else
    TInt4 sum = {0, 0, 0, 0};
    for (int k = 0; k < taps; ++k, bytes += 4) {
        const int w = weights[k];
        sum += TInt4{bytes[0], bytes[1], bytes[2], bytes[3]} * w;
    }
    return sum;
#endif
}

// The rounded bytes of a pixel's sums, clamped to 0..255 and, premultiplied, the colour
// to at most the alpha.
void StorePixel(TFloat4 sum, bool premultiplied, unsigned char* out)
{
    const TFloat4 zero = {0, 0, 0, 0}, top = {255.5f, 255.5f, 255.5f, 255.5f};
    TFloat4 v = sum + 0.5f;
    v = v < zero ? zero : v;
    v = v > top ? top : v;
    TInt4 bytes = __builtin_convertvector(v, TInt4); // truncates: the +0.5 rounds
    const int alpha = premultiplied ? bytes[3] : 255;
    const TInt4 ceiling = {alpha, alpha, alpha, 255};
    bytes = bytes > ceiling ? ceiling : bytes;
    bytes[3] = alpha;
    out[0] = static_cast<unsigned char>(bytes[0]);
    out[1] = static_cast<unsigned char>(bytes[1]);
    out[2] = static_cast<unsigned char>(bytes[2]);
    out[3] = static_cast<unsigned char>(bytes[3]);
}

// One band of output rows, with a ring of horizontally filtered source rows that the
// band's rows share, so that each source row is read and filtered once per band.
// Filtering across first reads each source pixel once, as bytes; the other order would
// too, and for the same ratio on both axes does as many multiply-adds, but would then sum
// floats or wider integers where this sums bytes.
void ResampleRows(const TResampleJob& job, int firstRow, int endRow)
{
    const TColumnWeights& columns = *job.FColumns;
    const TResampleAxis& rows = *job.FRows;
    const std::size_t rowPixels = std::size_t(job.FTargetWidth);
    const int ringRows = rows.FMaxCount;
    std::vector<TFloat4> ring(rowPixels * std::size_t(ringRows));
    // Rows of the region beyond the picture filter to white: their taps, inside and
    // outside, weigh exactly 1 in all.
    const std::vector<TFloat4> whiteRow(rowPixels, TFloat4{255, 255, 255, 255});

    // Across in fixed point, straight from the bytes of the part of the row on the
    // picture; the sums, exact integers, are stored as floats for the pass down.
    const QImage& picture = *job.FPicture;
    const int insideWidth = job.FInsideRight - job.FInsideLeft;
    const int taps = columns.FTaps;
    std::vector<std::uint32_t> tail; // a row narrower than the taps, with zeros after it
    auto filterRow = [&](int y, TFloat4* out) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(picture.constScanLine(int(job.FTop + y))) +
            (job.FLeft + job.FInsideLeft);
        if (columns.FPadRows) {
            tail.assign(std::size_t(insideWidth + taps), 0);
            std::copy_n(row, insideWidth, tail.begin());
            row = tail.data();
        }
        const auto* bytes = reinterpret_cast<const unsigned char*>(row);
        const std::int16_t* weights = columns.FWeights.data();
        constexpr float kScale = 1.0f / kColumnUnit;
        for (std::size_t x = 0; x < rowPixels; ++x, weights += taps) {
            TInt4 sum = ColumnSum(bytes + std::size_t(columns.FStart[x]) * 4, weights, taps);
            if (!columns.FWhite.empty())
                sum += 255 * columns.FWhite[x];
            out[x] = __builtin_convertvector(sum, TFloat4) * kScale;
        }
    };

    std::vector<const TFloat4*> tapRows(static_cast<std::size_t>(ringRows));
    int filteredUpTo = -1; // the last source row in the ring
    for (int y = firstRow; y < endRow; ++y) {
        const int start = rows.FStart[std::size_t(y)];
        const int count = rows.FCount[std::size_t(y)];
        // The band's first row may start past what an earlier band filtered.
        if (filteredUpTo < start - 1)
            filteredUpTo = start - 1;
        for (; filteredUpTo < start + count - 1;) {
            ++filteredUpTo;
            if (filteredUpTo >= job.FInsideTop && filteredUpTo < job.FInsideBottom)
                filterRow(filteredUpTo,
                          ring.data() + std::size_t(filteredUpTo % ringRows) * rowPixels);
        }
        for (int k = 0; k < count; ++k) {
            const int source = start + k;
            tapRows[std::size_t(k)] = source >= job.FInsideTop && source < job.FInsideBottom
                                          ? ring.data() + std::size_t(source % ringRows) * rowPixels
                                          : whiteRow.data();
        }
        // Down the columns: a block of pixels' sums stays in registers over all the taps.
        const float* w = rows.FWeights.data() + rows.FOffset[std::size_t(y)];
        auto* out = job.FOutput->scanLine(y);
        std::size_t x = 0;
        for (; x + 4 <= rowPixels; x += 4) {
            TFloat4 s0 = {0, 0, 0, 0}, s1 = s0, s2 = s0, s3 = s0;
            for (int k = 0; k < count; ++k) {
                const TFloat4* in = tapRows[std::size_t(k)] + x;
                const float wk = w[k];
                s0 += wk * in[0];
                s1 += wk * in[1];
                s2 += wk * in[2];
                s3 += wk * in[3];
            }
            StorePixel(s0, job.FPremultiplied, out + x * 4);
            StorePixel(s1, job.FPremultiplied, out + x * 4 + 4);
            StorePixel(s2, job.FPremultiplied, out + x * 4 + 8);
            StorePixel(s3, job.FPremultiplied, out + x * 4 + 12);
        }
        for (; x < rowPixels; ++x) {
            TFloat4 s = {};
            for (int k = 0; k < count; ++k)
                s += w[k] * tapRows[std::size_t(k)][x];
            StorePixel(s, job.FPremultiplied, out + x * 4);
        }
    }
}

// A band run where no exception may leave the thread: a failure is told through `failed`.
void ResampleBand(const TResampleJob& job, int firstRow, int endRow, std::atomic<bool>* failed)
{
    try {
        ResampleRows(job, firstRow, endRow);
    } catch (const std::bad_alloc&) {
        failed->store(true);
    }
}

bool FitsPictureLimit(std::int64_t width, std::int64_t height)
{
    return width > 0 && height > 0 && width <= kMaxPictureBytes / 4 / height;
}

} // namespace

QImage ResampledRegion(const QImage& picture, const QRect& region, const QSize& target, int threads)
{
    const std::int64_t sourceWidth = std::int64_t(region.right()) - region.left() + 1;
    const std::int64_t sourceHeight = std::int64_t(region.bottom()) - region.top() + 1;
    // A row, which a worker may copy and whose taps one output pixel may span, is held
    // to a quarter of a picture's bytes.
    if (picture.isNull() || !FitsPictureLimit(sourceWidth, sourceHeight) ||
        !FitsPictureLimit(sourceWidth * 4, 1) || !FitsPictureLimit(target.width(), target.height()))
        return QImage();

    const bool alpha = picture.hasAlphaChannel();
    const QImage::Format workFormat =
        alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    // Only the part of the region on the picture is read and filtered; the rest is white.
    const auto inside = [](std::int64_t origin, std::int64_t size, int pictureSize) {
        return std::pair{int(std::clamp<std::int64_t>(-origin, 0, size)),
                         int(std::clamp<std::int64_t>(pictureSize - origin, 0, size))};
    };
    const auto [insideLeft, insideRight] = inside(region.left(), sourceWidth, picture.width());
    const auto [insideTop, insideBottom] = inside(region.top(), sourceHeight, picture.height());
    if (insideLeft >= insideRight || insideTop >= insideBottom) {
        QImage white = NewImage(target.width(), target.height(),
                                alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        if (!white.isNull())
            white.fill(kResampleWhite);
        return white;
    }
    const QImage source = ConvertedImage(picture, workFormat);
    if (source.isNull())
        return QImage();

    try {
        TColumnWeights columns =
            ColumnWeights(ResampleAxis(int(sourceWidth), target.width()), int(sourceWidth));
        if (insideLeft > 0 || insideRight < sourceWidth)
            columns = ClippedColumns(columns, insideLeft, insideRight);
        const TResampleAxis rows = ResampleAxis(int(sourceHeight), target.height());
        // Each worker keeps a ring of filtered rows: refuse a ratio whose ring alone
        // would take more than a picture may.
        if (!FitsPictureLimit(std::int64_t(target.width()) * 4, rows.FMaxCount))
            return QImage();

        QImage output = NewImage(target.width(), target.height(), workFormat);
        if (output.isNull())
            return QImage();

        if (threads <= 0)
            threads = QThread::idealThreadCount();
        threads = std::clamp(threads, 1, std::min(kResampleMaxThreads, target.height()));

        const TResampleJob job{&source,     region.left(), region.top(), insideLeft,
                               insideRight, insideTop,     insideBottom, target.width(),
                               alpha,       &columns,      &rows,        &output};
        auto bandStart = [&](int band) {
            return int(std::int64_t(target.height()) * band / threads);
        };
        std::atomic<bool> failed = false;
        std::vector<std::thread> workers;
        workers.reserve(std::size_t(threads - 1));
        for (int band = 1; band < threads; ++band) {
            try {
                workers.emplace_back(ResampleBand, std::cref(job), bandStart(band),
                                     bandStart(band + 1), &failed);
            } catch (const std::system_error&) {
                // No thread to be had: this one does the band.
                ResampleBand(job, bandStart(band), bandStart(band + 1), &failed);
            }
        }
        ResampleBand(job, 0, bandStart(1), &failed);
        for (std::thread& worker : workers)
            worker.join();
        if (failed)
            return QImage();
        if (alpha)
            return ConvertedImage(output, QImage::Format_ARGB32);
        return output;
    } catch (const std::bad_alloc&) {
        return QImage();
    }
}
