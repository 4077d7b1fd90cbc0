#pragma once
// The warnings of the image libraries under Qt's readers and writers: libpng's, libtiff's,
// libwebp's and those of Qt's image input and output itself (the logging categories
// qt.gui.imageio and qt.imageformats.*). They are in the library's English, and mostly
// about what the program deals with on its own (a PNG's colour profile or Exif block,
// which it reads itself), so they never reach the terminal as they are.

#include <QString>
#include <QStringList>

// Installs a Qt message handler in front of the one there was. A warning of the image
// libraries goes to the thread's TImageIoWarnings while one lives, where the reader or
// writer that caused it turns it into a message of its own if it matters; else it is
// shown as the program's own message, ImageLibraryWarningText. Every other message goes
// to the handler there was. Installing it again changes nothing.
void InstallImageIoMessageFilter();

// "画像ライブラリの警告: <the library's text>", in the program's language.
QString ImageLibraryWarningText(const QString& libraryText);

// The image libraries' warnings in this thread while it lives (scopes nest: the
// innermost takes them), with InstallImageIoMessageFilter installed.
class TImageIoWarnings {
public:
    TImageIoWarnings();
    ~TImageIoWarnings();
    TImageIoWarnings(const TImageIoWarnings&) = delete;
    TImageIoWarnings& operator=(const TImageIoWarnings&) = delete;

    // The library's texts, as logged (libpng's with Qt's "libpng warning: " or
    // "libpng error: " in front).
    const QStringList& Texts() const { return FTexts; }

    void Add(const QString& text) { FTexts.append(text); }

private:
    QStringList FTexts;
    TImageIoWarnings* FOuter;
};
