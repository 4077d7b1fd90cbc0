#pragma once
// HEIC and AVIF pictures for the tests, made with libheif's encoders (x265, aom) or with
// Debian's avifenc, and what the reference decoders (heif-convert, avifdec) make of them.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

enum class THeifCodec { Hevc, Av1 };

struct THeifFixture {
    THeifCodec Codec = THeifCodec::Hevc;
    // The Exif orientation (1 to 8) that libheif writes as irot and imir boxes: the
    // pixels are stored as given, and a reader shows them turned.
    int Orientation = 1;
    QByteArray IccProfile; // embedded as the picture's profile when not empty
    int Quality = 90;
};

// The picture encoded as an 8-bit HEIF file with libheif (4:2:0).
QByteArray MakeHeif(const QImage& image, const THeifFixture& fixture = {});

// A picture with a clear top and left: a green band along the top, the left half red
// and the right half blue below it, in blocks large enough to survive lossy coding.
QImage OrientationImage(int width, int height);

// The HEIF file with its 'ispe' boxes (the stored sizes of the picture and its tiles)
// claiming another.
QByteArray WithClaimedHeifSize(QByteArray heif, int width, int height);

// Runs a tool; its standard error on failure, empty on success.
QString RunTool(const QString& program, const QStringList& arguments);

// The picture as heif-convert (libheif's own tool: rotation applied) or avifdec (8 bits)
// decodes it, through a PNG in `folder`; a null image when the tool fails.
QImage HeifConvertDecode(const QString& path, const QString& folder);
QImage AvifdecDecode(const QString& path, const QString& folder);

// The mean difference of the colour channels of two images of the same size, in levels.
double MeanChannelDifference(const QImage& a, const QImage& b);
