#pragma once
#include <QByteArray>
#include <QImage>

// Encodes the picture in memory with Qt's writer for `format` ("BMP", "PNG"). Its text
// keys are never written. A PNG embeds the picture's colour profile (EmbeddedProfile),
// byte for byte, in an iCCP chunk written here (libpng refuses some profiles).
// Throws EImagingError "<format> に変換できません。(<Qt's reason>)" when the writer
// fails, a null picture included.
QByteArray EncodeImage(const QImage& image, const char* format);
