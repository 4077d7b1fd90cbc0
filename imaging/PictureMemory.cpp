#include "PictureMemory.h"

#include <cstddef>

#include <sys/mman.h>

QImage NewPictureImage(int width, int height)
{
    constexpr std::size_t kOwnMappingFrom = std::size_t(8) << 20;
    const qsizetype stride = qsizetype(width) * 4;
    const std::size_t bytes = std::size_t(stride) * std::size_t(height);
    if (bytes < kOwnMappingFrom)
        return QImage(width, height, QImage::Format_RGB32);
    void* pixels =
        ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pixels == MAP_FAILED)
        return QImage();
#ifdef MADV_HUGEPAGE
    ::madvise(pixels, bytes, MADV_HUGEPAGE);
#endif
    struct Mapping {
        void* pixels;
        std::size_t bytes;
    };
    auto* mapping = new Mapping{pixels, bytes};
    auto release = [](void* info) {
        auto* m = static_cast<Mapping*>(info);
        ::munmap(m->pixels, m->bytes);
        delete m;
    };
    return QImage(static_cast<uchar*>(pixels), width, height, stride, QImage::Format_RGB32, release,
                  mapping);
}
