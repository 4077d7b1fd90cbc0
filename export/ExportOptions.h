#pragma once

#include "core/BannerFormat.h"

#include <cstdint>

// How a banner is written: its format and the encoder's choices. The defaults are the
// program's classic output: JPEG at quality 100 with the library's defaults (baseline,
// 4:2:0 chroma, standard Huffman tables).
enum class TChroma { Subsampled420, Full444 };

struct TExportOptions {
    TBannerFormat Format = TBannerFormat::Jpeg;

    int JpegQuality = 100;       // 1 .. 100
    bool Progressive = false;    // progressive JPEG scans
    bool OptimizeCoding = false; // optimised Huffman tables
    TChroma Chroma = TChroma::Subsampled420;

    int WebpQuality = 85; // 1 .. 100, for lossy WebP
    bool WebpLossless = false;

    // The picture's colour profile is embedded as it came (JPEG, PNG, WebP); with this,
    // the pixels are converted to sRGB instead and no profile is written.
    bool ConvertToSrgb = false;

    // The largest file allowed, in bytes; 0: no cap. JPEG and lossy WebP are then written
    // at the highest quality up to the chosen one whose file fits (export/SizeCap.h).
    std::int64_t MaxFileBytes = 0;

    bool operator==(const TExportOptions&) const = default;
};
