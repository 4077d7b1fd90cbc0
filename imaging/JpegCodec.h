#pragma once
#include "imaging/ExifOrientation.h"
#include "imaging/JpegCore.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>

#include <functional>

// Decodes a JPEG file at full size with libjpeg's most accurate settings
// (integer DCT, fancy upsampling, block smoothing for progressive files), straight
// into a QImage::Format_RGB32 image. YCbCr, RGB, grayscale, CMYK and YCCK files,
// baseline or progressive, load; CMYK and YCCK files that carry an Adobe marker
// are taken to hold inverted values, as Adobe's programs write them. An embedded RGB
// colour profile (APP2 markers) becomes the image's colour space (ColourSpaceOfProfile);
// a broken one is left out and the picture loads without it.
//
// Throws EImagingError, and returns nothing half-decoded, for a file that cannot
// be opened or is not a regular file, that the size probe refuses, is not a JPEG, is
// corrupt or cut short, uses arithmetic coding, whose scans would decode more than
// kMaxJpegBlockPasses times the picture's blocks, or is larger than kMaxPictureBytes;
// a file too small to hold the picture it claims, or whose coefficients would take more
// than kMaxJpegCoefficientBytes, is refused before any decoding (see TJpegReader). A
// file that ends without its end marker loads when its scans hold the whole picture;
// memory running out, in libjpeg or for the picture, gives the clear out-of-memory error.
//
// With TOrientationRule::Upright the picture comes turned upright by the orientation tag
// of the file's Exif segment (see TJpegReader::Orientation): orientations 5 to 8 swap its
// width and height. Turning it takes one more picture's memory for a moment.
QImage DecodeJpegFile(const QString& path, TOrientationRule rule = TOrientationRule::Upright);

// DecodeJpegFile, also telling the work done, whether it succeeds or throws.
QImage DecodeJpegFile(const QString& path, TJpegDecodeWork& work,
                      TOrientationRule rule = TOrientationRule::Upright);

// DecodeJpegFile of a file already open (the messages name it by file.Name()).
QImage DecodeJpegFile(const TPictureFile& file, TJpegDecodeWork& work,
                      TOrientationRule rule = TOrientationRule::Upright);

// The error of a failed JPEG decode, as DecodeJpegFile throws it for the file at `path`:
// an EImagingError whose message names the file and says what went wrong.
[[noreturn]] void RaiseJpegDecodeFailure(const QString& path, const EJpegFault& fault);

// Decodes a JPEG file reduced by libjpeg's DCT scaling: at 1/8, 1/4 or 1/2 of its size,
// the strongest reduction whose longer side still has at least `minSide` pixels (the
// whole size when even 1/2 has fewer), each side rounded up. A baseline file's memory is
// then about that of the reduced picture; a progressive one's coefficients are kept whole
// by libjpeg, as for a full decode. Turned upright as DecodeJpegFile turns it; `picture`,
// when given, receives the full picture's size as DecodeJpegFile would give it. Throws as
// DecodeJpegFile does.
QImage DecodeJpegReduced(const QString& path, int minSide,
                         TOrientationRule rule = TOrientationRule::Upright,
                         QSize* picture = nullptr);

// Decodes only the part `rect` of a JPEG file (in picture coordinates), as a new
// QImage::Format_RGB32 image of rect's size: the rows above the rectangle are skipped
// and only the columns that hold it are decoded, so the memory used does not grow with
// the picture (except for progressive files, whose coefficients libjpeg keeps whole).
// The pixels equal those of the same rectangle cut from DecodeJpegFile's picture;
// parts of the rectangle outside the picture are white. The rows below the rectangle
// are not read, so damage there goes unnoticed. Throws EImagingError as
// DecodeJpegFile does; an empty rectangle gives a null image. With
// TOrientationRule::Upright the rectangle is one of the upright picture, as
// DecodeJpegFile gives it.
QImage DecodeJpegRegion(const QString& path, const QRect& rect,
                        TOrientationRule rule = TOrientationRule::Upright);

// How much of a rectangle DecodeJpegPart decodes: all of it (white outside the
// picture), or only the part the picture covers.
enum class TJpegPartExtent { WholeRect, OnPicture };

// A part of a JPEG picture: the rectangle asked for, and the pixels with their place,
// in the picture's coordinates as the orientation rule shows it.
struct TJpegPart {
    QRect Rect;
    QImage Pixels;
    QRect PixelsRect;
};

// DecodeJpegRegion of the rectangle `rectOf` gives for the picture's size (as the
// orientation rule shows it), from the file opened once, telling where the pixels lie.
// With TJpegPartExtent::OnPicture only the part of the rectangle the picture covers is
// decoded and held, so a rectangle far larger than the picture, or far beyond it, costs
// no more than that part; one that misses the picture gives its first pixel, white. An
// empty rectangle gives an empty part.
TJpegPart DecodeJpegPart(const QString& path, const std::function<QRect(const QSize&)>& rectOf,
                         TOrientationRule rule, TJpegPartExtent extent);

// Encodes a colour JPEG (YCbCr, integer DCT) with the given choices; by default
// libjpeg's baseline, 4:2:0 at quality 100. Any alpha channel is ignored. A non-empty
// iccProfile is embedded (APP2 markers); the image's own colour space is not looked at.
// Throws EImagingError for a null image.
QByteArray EncodeJpeg(const QImage& image, const TJpegEncoding& encoding = {},
                      const QByteArray& iccProfile = {});
// The same at the given quality, 1 to 100, and libjpeg's defaults otherwise.
QByteArray EncodeJpeg(const QImage& image, int quality, const QByteArray& iccProfile = {});

// EncodeJpeg for rows of QImage::Format_RGB32 pixels that stay where they are (e.g. a
// rectangle of a larger picture): `height` rows of `width` pixels, the first at
// `firstRow`, each `bytesPerLine` after the one before. Nothing is copied.
QByteArray EncodeJpegRows(const uchar* firstRow, qsizetype bytesPerLine, int width, int height,
                          const TJpegEncoding& encoding = {}, const QByteArray& iccProfile = {});
