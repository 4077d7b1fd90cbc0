#include "core/ZoomSteps.h"

#include "core/ZoomMapping.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double kSameZoom = 1e-9;
const char* const kFitText = "fit";

} // namespace

double StepZoom(double zoom, int steps)
{
    // The index of the step at or just below the zoom; a zoom on a step moves from it.
    int index = 0;
    for (int i = 0; i < int(kZoomSteps.size()); ++i)
        if (kZoomSteps[i] <= zoom + kSameZoom)
            index = i;
    const bool onStep = std::abs(kZoomSteps[index] - zoom) <= kSameZoom;
    if (!onStep && steps < 0)
        ++steps; // the step below a zoom between steps is the first one down
    return kZoomSteps[std::clamp(index + steps, 0, int(kZoomSteps.size()) - 1)];
}

double FitZoom(QSize picture, QSize view)
{
    if (picture.isEmpty())
        return 1.0;
    double zoom = std::min(
        {1.0, double(view.width()) / picture.width(), double(view.height()) / picture.height()});
    // A quotient rounded up may map the far edge a pixel past the view: step below it.
    while (zoom > kMinZoom && (ZoomedLength(picture.width(), zoom) > view.width() ||
                               ZoomedLength(picture.height(), zoom) > view.height()))
        zoom = std::nextafter(zoom, 0.0);
    return std::max(kMinZoom, zoom);
}

QString PercentText(double ratio)
{
    const double tenths = std::round(ratio * 1000.0);
    const QString number = std::fmod(tenths, 10.0) == 0 ? QString::number(qint64(tenths / 10))
                                                        : QString::number(tenths / 10, 'f', 1);
    return number + QStringLiteral(" %");
}

std::string FormatRememberedZoom(const TRememberedZoom& zoom)
{
    if (zoom.Fit)
        return kFitText;
    return QString::number(zoom.Zoom, 'g', 17).toStdString();
}

std::optional<TRememberedZoom> ParseRememberedZoom(const std::string& text)
{
    if (text == kFitText)
        return TRememberedZoom{true, 1.0};
    bool ok = false;
    const double zoom = QString::fromStdString(text).toDouble(&ok);
    if (!ok || !(zoom >= kMinZoom - kSameZoom && zoom <= kMaxZoom + kSameZoom))
        return std::nullopt;
    return TRememberedZoom{false, std::clamp(zoom, kMinZoom, kMaxZoom)};
}
