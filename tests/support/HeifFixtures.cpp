#include "tests/support/HeifFixtures.h"

#include <QColorSpace>
#include <QDir>
#include <QProcess>

#include <libheif/heif.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

void Check(const heif_error& error)
{
    if (error.code != heif_error_Ok) {
        std::fprintf(stderr, "libheif: %s\n", error.message);
        std::abort();
    }
}

heif_error AppendTo(heif_context*, const void* data, std::size_t size, void* user)
{
    static_cast<QByteArray*>(user)->append(static_cast<const char*>(data), qsizetype(size));
    return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

QImage ReadPng(const QString& path)
{
    QImage image(path);
    image.setColorSpace(QColorSpace());
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

QByteArray MakeHeif(const QImage& image, const THeifFixture& fixture)
{
    const std::unique_ptr<heif_context, decltype(&heif_context_free)> context(heif_context_alloc(),
                                                                              heif_context_free);
    heif_encoder* encoder = nullptr;
    Check(heif_context_get_encoder_for_format(
        context.get(),
        fixture.Codec == THeifCodec::Av1 ? heif_compression_AV1 : heif_compression_HEVC, &encoder));
    const std::unique_ptr<heif_encoder, decltype(&heif_encoder_release)> ownedEncoder(
        encoder, heif_encoder_release);
    Check(heif_encoder_set_lossy_quality(encoder, fixture.Quality));

    heif_image* picture = nullptr;
    Check(heif_image_create(image.width(), image.height(), heif_colorspace_RGB,
                            heif_chroma_interleaved_RGB, &picture));
    const std::unique_ptr<heif_image, decltype(&heif_image_release)> ownedPicture(
        picture, heif_image_release);
    Check(
        heif_image_add_plane(picture, heif_channel_interleaved, image.width(), image.height(), 8));
    int stride = 0;
    std::uint8_t* rows = heif_image_get_plane(picture, heif_channel_interleaved, &stride);
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(rows + qsizetype(y) * stride, rgb.constScanLine(y), size_t(image.width()) * 3);
    if (!fixture.IccProfile.isEmpty())
        Check(heif_image_set_raw_color_profile(picture, "prof", fixture.IccProfile.constData(),
                                               size_t(fixture.IccProfile.size())));

    const std::unique_ptr<heif_encoding_options, decltype(&heif_encoding_options_free)> options(
        heif_encoding_options_alloc(), heif_encoding_options_free);
    options->image_orientation = heif_orientation(fixture.Orientation);
    Check(heif_context_encode_image(context.get(), picture, encoder, options.get(), nullptr));
    QByteArray file;
    heif_writer writer{.writer_api_version = 1, .write = AppendTo};
    Check(heif_context_write(context.get(), &writer, &file));
    return file;
}

QImage OrientationImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           y < height / 8  ? qRgb(40, 200, 40)
                           : x < width / 2 ? qRgb(200, 40, 40)
                                           : qRgb(40, 40, 200));
    return image;
}

QByteArray WithClaimedHeifSize(QByteArray heif, int width, int height)
{
    qsizetype at = heif.indexOf("ispe");
    if (at < 0)
        std::abort();
    // Every one: libheif writes a small picture as a grid of one tile, the tile's size
    // and the grid's each in a box of its own.
    for (; at >= 0; at = heif.indexOf("ispe", at + 4))
        for (int i = 0; i < 4; ++i) {
            heif[at + 8 + i] = char(std::uint32_t(width) >> (24 - 8 * i));
            heif[at + 12 + i] = char(std::uint32_t(height) >> (24 - 8 * i));
        }
    return heif;
}

QString RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return program + QStringLiteral(": ") +
               QString::fromLocal8Bit(process.readAllStandardError()) + process.errorString();
    return {};
}

QImage HeifConvertDecode(const QString& path, const QString& folder)
{
    const QString png = QDir(folder).filePath(QStringLiteral("heif-convert-reference.png"));
    if (!RunTool(QStringLiteral("heif-convert"), {QStringLiteral("--quiet"), path, png}).isEmpty())
        return {};
    return ReadPng(png);
}

QImage AvifdecDecode(const QString& path, const QString& folder)
{
    const QString png = QDir(folder).filePath(QStringLiteral("avifdec-reference.png"));
    if (!RunTool(QStringLiteral("avifdec"), {QStringLiteral("-d"), QStringLiteral("8"), path, png})
             .isEmpty())
        return {};
    return ReadPng(png);
}

double MeanChannelDifference(const QImage& a, const QImage& b)
{
    const QImage ca = a.convertToFormat(QImage::Format_RGB32);
    const QImage cb = b.convertToFormat(QImage::Format_RGB32);
    if (ca.size() != cb.size() || ca.isNull())
        return 1e9;
    double sum = 0;
    for (int y = 0; y < ca.height(); ++y)
        for (int x = 0; x < ca.width(); ++x) {
            const QRgb p = ca.pixel(x, y), q = cb.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * ca.width() * ca.height());
}
