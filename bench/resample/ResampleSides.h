#pragma once
// The sides that the resampling benchmark and the quality table compare, each reading the
// same decoded pixels in memory: the bench photo, Qt's smooth scaling over a view of the
// region and, when built with libvips, vips_resize with the Lanczos-3 kernel.
#include "imaging/JpegCodec.h"

#include "bench/support/BenchPhoto.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QTemporaryDir>

#include <cstring>

#ifdef BANNERCUT_BENCH_VIPS
#include <vips/vips.h>
#endif

namespace bench {

struct TResampleCase {
    const char* name;
    QRect region;
    QSize target;
};

// The benchmark's reductions of the 6000 x 4000 photo.
inline const TResampleCase kResampleCases[] = {
    {"3000x1000_to_1500x500", {1500, 1500, 3000, 1000}, {1500, 500}},
    {"6000x2000_to_600x200", {0, 1000, 6000, 2000}, {600, 200}},
    {"6000x4000_to_1500x1000", {0, 0, 6000, 4000}, {1500, 1000}},
};

inline const QImage& Photo()
{
    static const QImage photo = [] {
        const QTemporaryDir folder;
        return DecodeJpegFile(bench::BenchPhoto(folder));
    }();
    return photo;
}

// The region's pixels as a QImage of their own that shares the picture's memory.
inline QImage View(const QImage& picture, const QRect& region)
{
    return QImage(picture.constBits() + qsizetype(region.top()) * picture.bytesPerLine() +
                      qsizetype(region.left()) * 4,
                  region.width(), region.height(), picture.bytesPerLine(), picture.format());
}

inline QImage QtSmooth(const QImage& picture, const QRect& region, const QSize& target)
{
    return View(picture, region).scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

#ifdef BANNERCUT_BENCH_VIPS
// vips_resize of the region to the target over the picture's memory; gap 0 is a plain
// Lanczos-3, a negative gap keeps vips's default box pre-shrink.
inline QImage Vips(const QImage& picture, const QRect& region, const QSize& target, double gap,
                   int threads)
{
    // Read by every new pipeline; the operation cache is off (main), so nothing is reused.
    vips_concurrency_set(threads);
    VipsImage* whole =
        vips_image_new_from_memory(picture.constBits(), std::size_t(picture.sizeInBytes()),
                                   picture.width(), picture.height(), 4, VIPS_FORMAT_UCHAR);
    VipsImage* area = nullptr;
    VipsImage* out = nullptr;
    QImage result;
    if (vips_extract_area(whole, &area, region.left(), region.top(), region.width(),
                          region.height(), nullptr) == 0) {
        const double hscale = double(target.width()) / region.width();
        const double vscale = double(target.height()) / region.height();
        const int status = gap < 0 ? vips_resize(area, &out, hscale, "vscale", vscale, "kernel",
                                                 VIPS_KERNEL_LANCZOS3, nullptr)
                                   : vips_resize(area, &out, hscale, "vscale", vscale, "kernel",
                                                 VIPS_KERNEL_LANCZOS3, "gap", gap, nullptr);
        if (status == 0) {
            std::size_t size = 0;
            void* pixels = vips_image_write_to_memory(out, &size);
            if (pixels) {
                result = QImage(vips_image_get_width(out), vips_image_get_height(out),
                                QImage::Format_RGB32);
                for (int y = 0; y < result.height(); ++y)
                    std::memcpy(result.scanLine(y),
                                static_cast<const char*>(pixels) +
                                    std::size_t(y) * std::size_t(result.width()) * 4,
                                std::size_t(result.width()) * 4);
                g_free(pixels);
            }
        }
    }
    if (out)
        g_object_unref(out);
    if (area)
        g_object_unref(area);
    g_object_unref(whole);
    return result;
}
#endif

} // namespace bench
