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
#include <system_error>
#include <thread>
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
// and that many consecutive weights, summing to 1, at FOffset; each position's weights
// are followed by zeros up to FTaps, the largest count rounded up to a multiple of 4.
struct TResampleAxis {
    std::vector<int> FStart;
    std::vector<int> FCount;
    std::vector<std::size_t> FOffset;
    std::vector<float> FWeights;
    int FMaxCount = 0;
    int FTaps = 0;
};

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
    axis.FTaps = (axis.FMaxCount + 3) / 4 * 4;
    std::vector<float> padded(std::size_t(targetSize) * std::size_t(axis.FTaps));
    for (std::size_t x = 0; x < std::size_t(targetSize); ++x) {
        std::copy_n(axis.FWeights.begin() + std::ptrdiff_t(axis.FOffset[x]), axis.FCount[x],
                    padded.begin() + std::ptrdiff_t(x * std::size_t(axis.FTaps)));
        axis.FOffset[x] = x * std::size_t(axis.FTaps);
    }
    axis.FWeights = std::move(padded);
    return axis;
}

struct TResampleJob {
    const QImage* FPicture;
    std::int64_t FLeft, FTop; // the region's origin in picture pixels
    int FSourceWidth, FSourceHeight;
    int FTargetWidth;
    bool FPremultiplied;
    const TResampleAxis* FColumns;
    const TResampleAxis* FRows;
    QImage* FOutput;
};

// Four pixels' bytes as sixteen floats, in order.
void BytesToFloats(const unsigned char* bytes, TFloat4* out)
{
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i all = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i low = _mm_unpacklo_epi8(all, zero), high = _mm_unpackhi_epi8(all, zero);
    const __m128i words[4] = {_mm_unpacklo_epi16(low, zero), _mm_unpackhi_epi16(low, zero),
                              _mm_unpacklo_epi16(high, zero), _mm_unpackhi_epi16(high, zero)};
    for (int i = 0; i < 4; ++i)
        out[i] = TFloat4(_mm_cvtepi32_ps(words[i]));
#else
    for (int i = 0; i < 4; ++i, bytes += 4)
        out[i] = TFloat4{float(bytes[0]), float(bytes[1]), float(bytes[2]), float(bytes[3])};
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
// Filtering across first reads each source pixel once (and converts it to floats once);
// the other order would too, and for the same ratio on both axes does as many
// multiply-adds, but would convert each byte once per tap.
void ResampleRows(const TResampleJob& job, int firstRow, int endRow)
{
    const TResampleAxis& columns = *job.FColumns;
    const TResampleAxis& rows = *job.FRows;
    const std::size_t rowPixels = std::size_t(job.FTargetWidth);
    const int ringRows = rows.FMaxCount;
    std::vector<TFloat4> ring(rowPixels * std::size_t(ringRows));
    std::vector<std::uint32_t> padded; // a region row that leaves the picture
    std::vector<std::uint32_t> whiteRow;

    const QImage& picture = *job.FPicture;
    const std::int64_t pictureWidth = picture.width(), pictureHeight = picture.height();
    const std::int64_t insideLeft = std::clamp<std::int64_t>(-job.FLeft, 0, job.FSourceWidth);
    const std::int64_t insideRight =
        std::clamp<std::int64_t>(pictureWidth - job.FLeft, 0, job.FSourceWidth);
    const bool wholeRowsInside = insideLeft == 0 && insideRight == job.FSourceWidth;

    auto sourceRow = [&](int y) -> const std::uint32_t* {
        const std::int64_t pictureY = job.FTop + y;
        const bool rowInside = pictureY >= 0 && pictureY < pictureHeight;
        if (rowInside && wholeRowsInside)
            return reinterpret_cast<const std::uint32_t*>(picture.constScanLine(int(pictureY))) +
                   job.FLeft;
        if (!rowInside) {
            if (whiteRow.empty())
                whiteRow.assign(std::size_t(job.FSourceWidth), kResampleWhite);
            return whiteRow.data();
        }
        padded.assign(std::size_t(job.FSourceWidth), kResampleWhite);
        if (insideRight > insideLeft) {
            const auto* line =
                reinterpret_cast<const std::uint32_t*>(picture.constScanLine(int(pictureY)));
            std::memcpy(padded.data() + insideLeft, line + job.FLeft + insideLeft,
                        std::size_t(insideRight - insideLeft) * 4);
        }
        return padded.data();
    };

    // The row's bytes as floats once, then each output pixel's four channels in one vector
    // register. Every column has the same number of taps (a multiple of 4, the spare ones
    // weighing 0 and reading zeros past the row's end), summed in four independent
    // chains so that the adds need not wait for one another.
    const int taps = columns.FTaps;
    std::vector<TFloat4> wide(std::size_t(job.FSourceWidth) + std::size_t(taps) + 3);
    auto filterRow = [&](int y, TFloat4* out) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(sourceRow(y));
        const std::size_t width = std::size_t(job.FSourceWidth);
        std::size_t i = 0;
        for (; i + 4 <= width; i += 4)
            BytesToFloats(bytes + i * 4, wide.data() + i);
        for (; i < width; ++i)
            wide[i] = TFloat4{float(bytes[i * 4]), float(bytes[i * 4 + 1]), float(bytes[i * 4 + 2]),
                              float(bytes[i * 4 + 3])};
        const float* w = columns.FWeights.data();
        const int* start = columns.FStart.data();
        for (std::size_t x = 0; x < rowPixels; ++x, w += taps) {
            const TFloat4* p = wide.data() + start[x];
            TFloat4 c0 = {0, 0, 0, 0}, c1 = c0, c2 = c0, c3 = c0;
            for (int k = 0; k < taps; k += 4) {
                c0 += w[k] * p[k];
                c1 += w[k + 1] * p[k + 1];
                c2 += w[k + 2] * p[k + 2];
                c3 += w[k + 3] * p[k + 3];
            }
            out[x] = (c0 + c1) + (c2 + c3);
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
            filterRow(filteredUpTo, ring.data() + std::size_t(filteredUpTo % ringRows) * rowPixels);
        }
        for (int k = 0; k < count; ++k)
            tapRows[std::size_t(k)] = ring.data() + std::size_t((start + k) % ringRows) * rowPixels;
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
    // A worker holds a source row as 4 floats a pixel.
    if (picture.isNull() || !FitsPictureLimit(sourceWidth, sourceHeight) ||
        !FitsPictureLimit(sourceWidth * 4, 1) || !FitsPictureLimit(target.width(), target.height()))
        return QImage();

    const bool alpha = picture.hasAlphaChannel();
    const QImage::Format workFormat =
        alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    const QImage source = ConvertedImage(picture, workFormat);
    if (source.isNull())
        return QImage();

    try {
        const TResampleAxis columns = ResampleAxis(int(sourceWidth), target.width());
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

        const TResampleJob job{&source,
                               region.left(),
                               region.top(),
                               int(sourceWidth),
                               int(sourceHeight),
                               target.width(),
                               alpha,
                               &columns,
                               &rows,
                               &output};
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
