#pragma once
// A picture turned upright by its orientation (1 to 8, as Exif numbers it; see
// imaging/ExifOrientation.h): where a part of the upright picture lies in the stored
// one, and the stored pixels turned. Qt-free; pixels are 4 bytes each.

#include <cstddef>
#include <cstdint>

struct TPixelRect {
    std::int64_t X = 0, Y = 0, Width = 0, Height = 0;
    bool operator==(const TPixelRect&) const = default;
};

// The rectangle of the stored picture (storedWidth x storedHeight) that shows as
// `upright` in the upright picture; parts outside the picture map outside it alike.
TPixelRect StoredRect(const TPixelRect& upright, std::int64_t storedWidth,
                      std::int64_t storedHeight, int orientation);

// Writes the stored pixels (height rows of width pixels, `stride` bytes apart) turned
// upright into `out` (rows `outStride` bytes apart; height x width pixels for
// orientations 5 to 8, which swap the sides, else width x height). The two must not
// overlap. An orientation outside 2 to 8 copies the pixels as they are.
void CopyUpright(const unsigned char* stored, std::ptrdiff_t stride, int width, int height,
                 int orientation, unsigned char* out, std::ptrdiff_t outStride);
