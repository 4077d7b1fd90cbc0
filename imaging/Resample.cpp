#include "imaging/Resample.h"

#include "imaging/ImagingLimits.h"
#include "imaging/PictureMemory.h"

#include <QThread>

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
    int FSourceWidth, FSourceHeight;
    int FTargetWidth;
    bool FPremultiplied;
    const TResampleAxis* FColumns;
    const TResampleAxis* FRows;
    QImage* FOutput;
};

// One band of output rows, with a ring of horizontally filtered source rows that the
// band's rows share, so that each source row is read and filtered once per band.
// Filtering across first reads each source pixel once; the other order would too, and
// for the same ratio on both axes does as many multiply-adds, so there is one order only.
void ResampleRows(const TResampleJob& job, int firstRow, int endRow)
{
    const TResampleAxis& columns = *job.FColumns;
    const TResampleAxis& rows = *job.FRows;
    const std::size_t rowFloats = std::size_t(job.FTargetWidth) * 4;
    const int ringRows = rows.FMaxCount;
    std::vector<float> ring(rowFloats * std::size_t(ringRows));
    std::vector<float> sum(rowFloats);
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

    // The row's bytes as floats once, then each output pixel's four channels in one
    // vector register: the same sums, in the same order, as four scalar ones.
    std::vector<TFloat4> wide(std::size_t(job.FSourceWidth));
    auto filterRow = [&](int y, float* out) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(sourceRow(y));
        for (std::size_t i = 0; i < wide.size(); ++i, bytes += 4)
            wide[i] = TFloat4{float(bytes[0]), float(bytes[1]), float(bytes[2]), float(bytes[3])};
        for (int x = 0; x < job.FTargetWidth; ++x, out += 4) {
            const float* w = columns.FWeights.data() + columns.FOffset[std::size_t(x)];
            const TFloat4* p = wide.data() + columns.FStart[std::size_t(x)];
            const int count = columns.FCount[std::size_t(x)];
            TFloat4 c = {0, 0, 0, 0};
            for (int k = 0; k < count; ++k)
                c += w[k] * p[k];
            std::memcpy(out, &c, sizeof c);
        }
    };

    auto toByte = [](float v, float top) {
        return static_cast<unsigned char>(std::clamp(v + 0.5f, 0.0f, top + 0.5f));
    };

    int filteredUpTo = -1; // the last source row in the ring
    for (int y = firstRow; y < endRow; ++y) {
        const int start = rows.FStart[std::size_t(y)];
        const int count = rows.FCount[std::size_t(y)];
        // The band's first row may start past what an earlier band filtered.
        if (filteredUpTo < start - 1)
            filteredUpTo = start - 1;
        for (; filteredUpTo < start + count - 1; ) {
            ++filteredUpTo;
            filterRow(filteredUpTo,
                      ring.data() + std::size_t(filteredUpTo % ringRows) * rowFloats);
        }
        const float* w = rows.FWeights.data() + rows.FOffset[std::size_t(y)];
        std::fill(sum.begin(), sum.end(), 0.0f);
        for (int k = 0; k < count; ++k) {
            const float* in = ring.data() + std::size_t((start + k) % ringRows) * rowFloats;
            const float wk = w[k];
            float* s = sum.data();
            for (std::size_t i = 0; i < rowFloats; ++i)
                s[i] += wk * in[i];
        }
        auto* out = job.FOutput->scanLine(y);
        const float* s = sum.data();
        for (int x = 0; x < job.FTargetWidth; ++x, s += 4, out += 4) {
            if (job.FPremultiplied) {
                // Colour never above the alpha, as premultiplied pixels must be.
                const unsigned char alpha = toByte(s[3], 255);
                out[0] = toByte(s[0], alpha);
                out[1] = toByte(s[1], alpha);
                out[2] = toByte(s[2], alpha);
                out[3] = alpha;
            } else {
                out[0] = toByte(s[0], 255);
                out[1] = toByte(s[1], 255);
                out[2] = toByte(s[2], 255);
                out[3] = 255;
            }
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

QImage ResampledRegion(const QImage& picture, const QRect& region, const QSize& target,
                       int threads)
{
    const std::int64_t sourceWidth = std::int64_t(region.right()) - region.left() + 1;
    const std::int64_t sourceHeight = std::int64_t(region.bottom()) - region.top() + 1;
    // A worker holds a source row as 4 floats a pixel.
    if (picture.isNull() || !FitsPictureLimit(sourceWidth, sourceHeight) ||
        !FitsPictureLimit(sourceWidth * 4, 1) ||
        !FitsPictureLimit(target.width(), target.height()))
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

        const TResampleJob job{&source,    region.left(), region.top(), int(sourceWidth),
                               int(sourceHeight), target.width(), alpha, &columns,
                               &rows,      &output};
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
