#pragma once
#include "imaging/ExifOrientation.h"

#include <QColorSpace>
#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

class TJpegReader;
class TPictureFile;
struct TJpegDecodeWork;

// A JPEG picture decoded from the top down in bands of rows, as libjpeg delivers them,
// so that work on its first rows can start while the rest is decoded and no more than
// the rows in hand need be held. The rows are DecodeJpegFile's, pixel for pixel
// (QImage::Format_RGB32), and so are the messages of a file that fails on the way.
//
// Only pictures that stream are opened: a file named .jpg or .jpeg whose header libjpeg
// takes, that is sequential with every component in its first scan, and that is not
// turned by its orientation tag under `rule`. Progressive and multi-scan files (whose
// coefficients libjpeg keeps whole, reading every scan first) and pictures that turn are
// left to the whole-picture loader, as is any file whose header fails: the loader then
// says why.
class TJpegBands {
public:
    // Nothing when the picture does not stream (see above).
    static std::unique_ptr<TJpegBands> Open(const QString& path, TOrientationRule rule);
    ~TJpegBands();
    TJpegBands(const TJpegBands&) = delete;
    TJpegBands& operator=(const TJpegBands&) = delete;

    QSize Size() const;
    // The file, for messages.
    const QString& Path() const { return FPath; }
    // Gives a band the colour space DecodeJpegFile gives the picture (its embedded RGB
    // profile), so that its banners carry the same profile.
    void Tag(QImage& band) const;
    // The first row not decoded yet.
    int NextRow() const;
    // Decodes the rows from NextRow() up to `end` into rows `stride` bytes apart,
    // NextRow() first (nothing when end <= NextRow()). Reaching the last row checks that
    // the file held the whole picture. Throws EImagingError naming the file, as
    // DecodeJpegFile does.
    void Read(uchar* pixels, qsizetype stride, int end);
    // Decodes and drops the rows up to `end`, checking them as Read() does.
    void Pass(int end);

private:
    TJpegBands(const QString& path, std::unique_ptr<TPictureFile> file);

    QString FPath;
    std::unique_ptr<TPictureFile> FFile;
    std::unique_ptr<TJpegDecodeWork> FWork;
    std::unique_ptr<TJpegReader> FReader;
    QColorSpace FColourSpace;
    bool FHasProfile = false;
};
