#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>

// Both write through QSaveFile: the data go to a temporary file beside the
// target, which is renamed over the target only when everything was written.
// A failure throws EImagingError and leaves any old file as it was.
void SaveBytesToFile(const QByteArray& bytes, const QString& path);
void SaveImageToFile(const QImage& image, const QString& path, const char* format);
