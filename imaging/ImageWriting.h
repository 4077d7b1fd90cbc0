#pragma once
#include <QByteArray>
#include <QImage>

// Encodes the picture in memory with Qt's writer for `format` ("BMP", "PNG"). Throws
// EImagingError "<format> に変換できません。(<Qt's reason>)" when the writer fails,
// a null picture included.
QByteArray EncodeImage(const QImage& image, const char* format);
