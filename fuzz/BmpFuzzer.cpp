// The BMP loader over any bytes.
#include "fuzz/FuzzSupport.h"
#include "imaging/BmpCodec.h"
#include "imaging/ImagingError.h"

#include <QGuiApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    SilenceQtMessages();
    // Qt's image reader finds its format handlers through the application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int count = 1;
    new QGuiApplication(count, *argv);
    (void)argc;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = QString::fromStdString(WriteFuzzFile("p.bmp", data, size));
    try {
        const QImage image = LoadBmpFile(path);
        if (image.isNull() || image.format() != QImage::Format_RGB32)
            __builtin_trap();
    } catch (const EImagingError&) {
    }
    return 0;
}
