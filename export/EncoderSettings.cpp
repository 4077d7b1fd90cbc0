#include "export/EncoderSettings.h"

#include <algorithm>

TJpegEncoding JpegEncodingOf(const TExportOptions& options)
{
    return {.Quality = std::clamp(options.JpegQuality, 1, 100),
            .Progressive = options.Progressive,
            .OptimizeCoding = options.OptimizeCoding,
            .FullChroma = options.Chroma == TChroma::Full444};
}

TWebpEncoding WebpEncodingOf(const TExportOptions& options)
{
    return {.Lossless = options.WebpLossless, .Quality = std::clamp(options.WebpQuality, 1, 100)};
}

TAvifEncoding AvifEncodingOf(const TExportOptions& options)
{
    return {.Quality = std::clamp(options.AvifQuality, 1, 100),
            .Speed = std::clamp(options.AvifSpeed, 0, 10),
            .FullChroma = options.AvifChroma == TChroma::Full444};
}
