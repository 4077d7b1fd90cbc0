#pragma once

#include "export/ExportOptions.h"

#include <QGroupBox>

class QCheckBox;
class QComboBox;
class QSpinBox;

// The encoder's choices as controls, for the save dialogs: JPEG quality, progressive
// scans, optimised coding and chroma; WebP quality or lossless; AVIF quality, chroma and
// speed; conversion to sRGB. Only the controls that the chosen format uses are enabled.
// The size cap, in thousands of bytes as the command line's `k`, applies to every format.
class TExportOptionsBox : public QGroupBox {
    Q_OBJECT
public:
    explicit TExportOptionsBox(QWidget* parent = nullptr);

    // Shows the choices, and enables the controls of their format.
    void SetOptions(const TExportOptions& options);
    // The choices shown, in the format last set.
    TExportOptions Options() const;
    void SetFormat(TBannerFormat format);

private:
    void UpdateEnabled();

    TBannerFormat FFormat = TBannerFormat::Jpeg;
    QSpinBox* FJpegQuality = nullptr;
    QCheckBox* FProgressive = nullptr;
    QCheckBox* FOptimizeCoding = nullptr;
    QComboBox* FChroma = nullptr;
    QSpinBox* FWebpQuality = nullptr;
    QCheckBox* FWebpLossless = nullptr;
    QSpinBox* FAvifQuality = nullptr;
    QComboBox* FAvifChroma = nullptr;
    QSpinBox* FAvifSpeed = nullptr;
    QCheckBox* FConvertToSrgb = nullptr;
    QSpinBox* FMaxFileKilobytes = nullptr;
};
