#pragma once

#include "export/ExportOptions.h"

#include <QObject>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <limits>

// The encoder's choices the save dialogs share, kept between runs: each is a property,
// so that the settings file stores it under "<name>.<property>". Odd values from the file
// are clamped (a quality above 100) or ignored (a quality below 1, which is also what text
// that is no number reads as, an unknown chroma, and an AVIF speed out of 0 .. 10). The format is
// not kept here: each dialog keeps its own.
class TExportSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(int JpegQuality READ JpegQuality WRITE SetJpegQuality)
    Q_PROPERTY(bool Progressive READ Progressive WRITE SetProgressive)
    Q_PROPERTY(bool OptimizeCoding READ OptimizeCoding WRITE SetOptimizeCoding)
    Q_PROPERTY(QString Chroma READ Chroma WRITE SetChroma)
    Q_PROPERTY(int WebpQuality READ WebpQuality WRITE SetWebpQuality)
    Q_PROPERTY(bool WebpLossless READ WebpLossless WRITE SetWebpLossless)
    Q_PROPERTY(int AvifQuality READ AvifQuality WRITE SetAvifQuality)
    Q_PROPERTY(int AvifSpeed READ AvifSpeed WRITE SetAvifSpeed)
    Q_PROPERTY(QString AvifChroma READ AvifChroma WRITE SetAvifChroma)
    Q_PROPERTY(bool ConvertToSrgb READ ConvertToSrgb WRITE SetConvertToSrgb)
    Q_PROPERTY(int MaxFileBytes READ MaxFileBytes WRITE SetMaxFileBytes)
public:
    using QObject::QObject;

    // The choices, in the format given.
    TExportOptions Options(TBannerFormat format) const;
    // Keeps every choice but the format.
    void SetOptions(const TExportOptions& options);

    int JpegQuality() const { return FOptions.JpegQuality; }
    void SetJpegQuality(int quality);
    bool Progressive() const { return FOptions.Progressive; }
    void SetProgressive(bool on) { FOptions.Progressive = on; }
    bool OptimizeCoding() const { return FOptions.OptimizeCoding; }
    void SetOptimizeCoding(bool on) { FOptions.OptimizeCoding = on; }
    QString Chroma() const; // "420" or "444"
    void SetChroma(const QString& chroma);
    int WebpQuality() const { return FOptions.WebpQuality; }
    void SetWebpQuality(int quality);
    bool WebpLossless() const { return FOptions.WebpLossless; }
    void SetWebpLossless(bool on) { FOptions.WebpLossless = on; }
    int AvifQuality() const { return FOptions.AvifQuality; }
    void SetAvifQuality(int quality);
    int AvifSpeed() const { return FOptions.AvifSpeed; }
    void SetAvifSpeed(int speed); // 0 .. 10; other values are ignored
    QString AvifChroma() const;   // "420" or "444"
    void SetAvifChroma(const QString& chroma);
    bool ConvertToSrgb() const { return FOptions.ConvertToSrgb; }
    void SetConvertToSrgb(bool on) { FOptions.ConvertToSrgb = on; }
    // The size cap in bytes; 0 (or less, read as 0) is none. Kept as an int, as the
    // settings file keeps numbers: the save options' box goes up to a gigabyte.
    int MaxFileBytes() const
    {
        return int(std::min<std::int64_t>(FOptions.MaxFileBytes, std::numeric_limits<int>::max()));
    }
    void SetMaxFileBytes(int bytes) { FOptions.MaxFileBytes = std::max(0, bytes); }

private:
    TExportOptions FOptions;
};
