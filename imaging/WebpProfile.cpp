#include "imaging/WebpProfile.h"

#include "imaging/ImagingError.h"

#include <QCoreApplication>

#include <webp/mux.h>

#include <memory>

namespace {

struct MuxDeleter {
    void operator()(WebPMux* mux) const { WebPMuxDelete(mux); }
};

[[noreturn]] void RaiseMuxFailure(WebPMuxError error)
{
    throw EImagingError(QCoreApplication::translate(
                            "WebpProfile", "WebP ファイルに色プロファイルを付けられません。(%1)")
                            .arg(int(error))
                            .toStdString());
}

} // namespace

QByteArray WebpWithIccProfile(const QByteArray& webp, const QByteArray& icc)
{
    const WebPData input{reinterpret_cast<const uint8_t*>(webp.constData()),
                         std::size_t(webp.size())};
    // The mux refers to the input's bytes (copy_data 0); both live until the end.
    const std::unique_ptr<WebPMux, MuxDeleter> mux(WebPMuxCreate(&input, 0));
    if (!mux)
        RaiseMuxFailure(WEBP_MUX_BAD_DATA);
    for (const char* other : {"EXIF", "XMP "}) {
        const WebPMuxError error = WebPMuxDeleteChunk(mux.get(), other);
        if (error != WEBP_MUX_OK && error != WEBP_MUX_NOT_FOUND)
            RaiseMuxFailure(error);
    }
    WebPMuxError error = WEBP_MUX_OK;
    if (icc.isEmpty()) {
        error = WebPMuxDeleteChunk(mux.get(), "ICCP");
        if (error == WEBP_MUX_NOT_FOUND)
            error = WEBP_MUX_OK;
    } else {
        const WebPData profile{reinterpret_cast<const uint8_t*>(icc.constData()),
                               std::size_t(icc.size())};
        error = WebPMuxSetChunk(mux.get(), "ICCP", &profile, 1);
    }
    if (error != WEBP_MUX_OK)
        RaiseMuxFailure(error);
    WebPData output;
    WebPDataInit(&output);
    error = WebPMuxAssemble(mux.get(), &output);
    if (error != WEBP_MUX_OK)
        RaiseMuxFailure(error);
    QByteArray bytes(reinterpret_cast<const char*>(output.bytes), qsizetype(output.size));
    WebPDataClear(&output);
    return bytes;
}
