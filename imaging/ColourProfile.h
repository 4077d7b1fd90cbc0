#pragma once
// A picture's colour profile, as it travels from the file to the banners saved: the
// QImage's colorSpace(), whose iccProfile() gives back the bytes it was read from.

#include <QByteArray>
#include <QColorSpace>
#include <QImage>

// The colour space a picture keeps for the profile `icc` embedded in its file: Qt's
// reading of an RGB profile or, for an RGB profile Qt cannot read (Qt 6.4 reads
// matrix/TRC profiles, not LUT-based ones), its bytes alone: an invalid QColorSpace
// whose iccProfile() still gives them back, so that they are embedded on saving.
// Nothing (a default QColorSpace) for no profile, a grey, CMYK or named-colour
// profile (the decoders make RGB pixels), or garbage.
QColorSpace ColourSpaceOfProfile(const QByteArray& icc);

// ColourSpaceOfProfile of the profile a colour space was made from.
QColorSpace KeptColourSpace(const QColorSpace& space);

class TPictureFile;

// The profile of a PNG file's iCCP chunk (FindPngIccChunk), inflated; empty when there
// is none or it is damaged, or its data would take more than kMaxIccProfileBytes. Read
// here rather than taken from Qt's reader, which keeps only the profiles it can read.
QByteArray ReadPngIccProfile(const TPictureFile& file);

// The largest profile read from a file: far beyond any real one (a few hundred kB).
inline constexpr qsizetype kMaxIccProfileBytes = qsizetype(64) << 20;

// The profile bytes saved with the image's pixels: those of its colour space, empty
// for a picture without one.
QByteArray EmbeddedProfile(const QImage& image);

// The image's pixels converted to sRGB, with no colour space (an untagged picture is
// taken as sRGB everywhere). An image without a profile, or tagged sRGB, keeps its
// pixels. One whose profile Qt cannot read is returned unchanged, profile included:
// its colours cannot be converted, and without the profile they would be wrong. The
// format is kept (RGB32, or ARGB32 with straight alpha). Returns a null image when the
// memory cannot be had.
QImage ConvertedToSrgb(const QImage& image);
