#include "gui/dialogs/ExportOptionsBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <algorithm>
#include <cstdint>

namespace {

// A million kilobytes: a gigabyte, far beyond any banner.
constexpr int kMaxFileKilobytes = 1'000'000;

} // namespace

TExportOptionsBox::TExportOptionsBox(QWidget* parent) : QGroupBox(tr("保存オプション"), parent)
{
    setObjectName(QStringLiteral("ExportOptionsBox"));
    auto makeQuality = [this](const QString& name) {
        auto* box = new QSpinBox(this);
        box->setObjectName(name);
        box->setRange(1, 100);
        return box;
    };
    FJpegQuality = makeQuality(QStringLiteral("JpegQuality"));
    FProgressive = new QCheckBox(tr("プログレッシブ"), this);
    FProgressive->setObjectName(QStringLiteral("Progressive"));
    FOptimizeCoding = new QCheckBox(tr("符号を最適化"), this);
    FOptimizeCoding->setObjectName(QStringLiteral("OptimizeCoding"));
    auto makeChroma = [this](const QString& name) {
        auto* box = new QComboBox(this);
        box->setObjectName(name);
        box->addItem(tr("4:2:0 (標準)"));
        box->addItem(tr("4:4:4 (色を間引かない)"));
        return box;
    };
    FChroma = makeChroma(QStringLiteral("Chroma"));
    FWebpQuality = makeQuality(QStringLiteral("WebpQuality"));
    FWebpLossless = new QCheckBox(tr("可逆圧縮"), this);
    FWebpLossless->setObjectName(QStringLiteral("WebpLossless"));
    FAvifQuality = makeQuality(QStringLiteral("AvifQuality"));
    FAvifChroma = makeChroma(QStringLiteral("AvifChroma"));
    FAvifSpeed = new QSpinBox(this);
    FAvifSpeed->setObjectName(QStringLiteral("AvifSpeed"));
    FAvifSpeed->setRange(0, 10);
    FAvifSpeed->setPrefix(tr("速度 "));
    FAvifSpeed->setToolTip(tr("0 (遅く、小さく) 〜 10 (速く)"));
    FConvertToSrgb = new QCheckBox(tr("sRGB に変換"), this);
    FConvertToSrgb->setObjectName(QStringLiteral("ConvertToSrgb"));
    FMaxFileKilobytes = new QSpinBox(this);
    FMaxFileKilobytes->setObjectName(QStringLiteral("MaxFileKilobytes"));
    FMaxFileKilobytes->setAccessibleName(QStringLiteral("File size cap in kilobytes"));
    FMaxFileKilobytes->setRange(0, kMaxFileKilobytes);
    FMaxFileKilobytes->setSpecialValueText(tr("上限なし"));
    FMaxFileKilobytes->setSuffix(QStringLiteral(" KB"));

    auto* form = new QFormLayout(this);
    auto* jpegRow = new QHBoxLayout;
    jpegRow->addWidget(FJpegQuality);
    jpegRow->addWidget(FProgressive);
    jpegRow->addWidget(FOptimizeCoding);
    jpegRow->addWidget(FChroma);
    jpegRow->addStretch(1);
    form->addRow(tr("JPEG 品質"), jpegRow);
    auto* webpRow = new QHBoxLayout;
    webpRow->addWidget(FWebpQuality);
    webpRow->addWidget(FWebpLossless);
    webpRow->addStretch(1);
    form->addRow(tr("WebP 品質"), webpRow);
    auto* avifRow = new QHBoxLayout;
    avifRow->addWidget(FAvifQuality);
    avifRow->addWidget(FAvifChroma);
    avifRow->addWidget(FAvifSpeed);
    avifRow->addStretch(1);
    form->addRow(tr("AVIF 品質"), avifRow);
    form->addRow(QString(), FConvertToSrgb);
    form->addRow(tr("ファイルサイズの上限"), FMaxFileKilobytes);

    connect(FWebpLossless, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
    SetOptions({});
}

void TExportOptionsBox::SetOptions(const TExportOptions& options)
{
    FJpegQuality->setValue(options.JpegQuality);
    FProgressive->setChecked(options.Progressive);
    FOptimizeCoding->setChecked(options.OptimizeCoding);
    FChroma->setCurrentIndex(options.Chroma == TChroma::Full444 ? 1 : 0);
    FWebpQuality->setValue(options.WebpQuality);
    FWebpLossless->setChecked(options.WebpLossless);
    FAvifQuality->setValue(options.AvifQuality);
    FAvifChroma->setCurrentIndex(options.AvifChroma == TChroma::Full444 ? 1 : 0);
    FAvifSpeed->setValue(options.AvifSpeed);
    FConvertToSrgb->setChecked(options.ConvertToSrgb);
    // A cap that is no whole number of kilobytes (the command line's bytes) rounds up.
    FMaxFileKilobytes->setValue(
        int(std::min<std::int64_t>((options.MaxFileBytes + 999) / 1000, kMaxFileKilobytes)));
    SetFormat(options.Format);
}

TExportOptions TExportOptionsBox::Options() const
{
    return {.Format = FFormat,
            .JpegQuality = FJpegQuality->value(),
            .Progressive = FProgressive->isChecked(),
            .OptimizeCoding = FOptimizeCoding->isChecked(),
            .Chroma = FChroma->currentIndex() == 1 ? TChroma::Full444 : TChroma::Subsampled420,
            .WebpQuality = FWebpQuality->value(),
            .WebpLossless = FWebpLossless->isChecked(),
            .AvifQuality = FAvifQuality->value(),
            .AvifSpeed = FAvifSpeed->value(),
            .AvifChroma =
                FAvifChroma->currentIndex() == 1 ? TChroma::Full444 : TChroma::Subsampled420,
            .ConvertToSrgb = FConvertToSrgb->isChecked(),
            .MaxFileBytes = std::int64_t(FMaxFileKilobytes->value()) * 1000};
}

void TExportOptionsBox::SetFormat(TBannerFormat format)
{
    FFormat = format;
    UpdateEnabled();
}

void TExportOptionsBox::UpdateEnabled()
{
    const bool jpeg = FFormat == TBannerFormat::Jpeg;
    const bool webp = FFormat == TBannerFormat::Webp;
    for (QWidget* control :
         {static_cast<QWidget*>(FJpegQuality), static_cast<QWidget*>(FProgressive),
          static_cast<QWidget*>(FOptimizeCoding), static_cast<QWidget*>(FChroma)})
        control->setEnabled(jpeg);
    FWebpLossless->setEnabled(webp);
    FWebpQuality->setEnabled(webp && !FWebpLossless->isChecked());
    const bool avif = FFormat == TBannerFormat::Avif;
    for (QWidget* control : {static_cast<QWidget*>(FAvifQuality),
                             static_cast<QWidget*>(FAvifChroma), static_cast<QWidget*>(FAvifSpeed)})
        control->setEnabled(avif);
}
