#pragma once
#include <QImage>
#include <QString>

// Encodes the picture with Qt's writer for `format` in memory, then replaces the file
// safely (SaveBytesToFile), so a failing encoder touches no file. Throws EImagingError
// for an empty picture or a failing encoder, EFileWriteError when the file cannot be
// written.
void SaveImageToFile(const QImage& image, const QString& path, const char* format);
