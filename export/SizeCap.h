#pragma once
// Banners written within a file size, as sites that cap their uploads need: JPEG and lossy
// WebP at the highest quality whose file fits, the other formats only when they fit as they
// are.

#include "core/Banner.h"
#include "export/ExportOptions.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

// A size cap never takes the quality below this; a file that does not fit even there is
// refused.
inline constexpr int kMinCappedQuality = 30;

struct TSizedEncoding {
    QByteArray Bytes;
    int Quality = 0;       // JPEG and lossy WebP: the quality written; 0 for the other formats
    int Encodes = 0;       // how many times the whole banner was encoded to find it
    int SampleEncodes = 0; // and its sample
};

// The banner encoded as EncodeBanner does (export/BannerExport.h), within
// options.MaxFileBytes where that is above 0. JPEG and lossy WebP: the highest quality from
// the chosen one down to kMinCappedQuality whose file fits. The whole banner is encoded a
// handful of times at most: a bisection over the quality runs on a sample of the banner
// (an eighth of its rows, in bands, for banners of 256 rows and more), whose sizes, scaled
// by what the whole banner's last encode took against the sample's, predict the answer;
// the whole banner is then encoded at the predicted quality and the one above it, which
// settles the answer when the prediction is right. Predictions that keep missing give way
// to a plain bisection over whole encodes. A chosen quality below kMinCappedQuality is
// kept as the floor. The encoders' sizes grow with the quality; where one dips for a
// quality above the answer, the search, like any bisection, may miss that quality.
// Throws EImagingError when even the floor (JPEG, lossy WebP) or the one encoding (PNG,
// lossless WebP, BMP) is larger than the cap, with both sizes in the message; and as
// EncodeBanner throws.
TSizedEncoding EncodeBannerSized(const TBanner& banner, const TExportOptions& options,
                                 int threads = 0);

// The options that write the banner as `found` did without searching again: at the quality
// found, with no cap. For formats without a quality, the options as they are (the cap is
// checked again, as that costs nothing more than the one encode).
TExportOptions OptionsFound(const TExportOptions& options, const TSizedEncoding& found);

// What a banner takes on disk when saved with the options (the cap included): its bytes
// and the quality written, measured by encoding it, not guessed. Throws as
// EncodeBannerSized does.
struct TSavedSize {
    std::int64_t Bytes = 0;
    int Quality = 0; // as in TSizedEncoding
};
TSavedSize MeasureSavedBanner(const TBanner& banner, const TExportOptions& options,
                              int threads = 0);
