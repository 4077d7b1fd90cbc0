#pragma once

#include <QSize>
#include <QString>

#include <array>
#include <optional>
#include <string>

// The zooms the picture view offers: a fixed ladder from 1/16 to 8, and "fit", the
// largest zoom up to 1 at which the whole picture is in sight.
inline constexpr std::array<double, 15> kZoomSteps{1.0 / 16, 1.0 / 12, 1.0 / 8, 1.0 / 6, 1.0 / 4,
                                                   1.0 / 3,  1.0 / 2,  2.0 / 3, 1.0,     3.0 / 2,
                                                   2.0,      3.0,      4.0,     6.0,     8.0};
inline constexpr double kMinZoom = kZoomSteps.front();
inline constexpr double kMaxZoom = kZoomSteps.back();

// The ladder's step `steps` places above `zoom` (below for a negative count), stopping at
// the ladder's ends; a zoom between steps (a fit) counts as the step below or above it.
double StepZoom(double zoom, int steps);

// The largest zoom of at most 1 at which the picture's view content (ZoomedLength) fits
// in `view`, and at least kMinZoom; 1 for an empty picture.
double FitZoom(QSize picture, QSize view);

// A ratio as a percentage with at most one decimal: 0.5 is "50 %", 1/6 is "16.7 %".
QString PercentText(double ratio);

// The zoom as remembered in the settings file: "fit" or the zoom as a number.
struct TRememberedZoom {
    bool Fit = false;
    double Zoom = 1.0;
};
std::string FormatRememberedZoom(const TRememberedZoom& zoom);
// Nothing for a value that is neither "fit" nor a zoom within the ladder's range.
std::optional<TRememberedZoom> ParseRememberedZoom(const std::string& text);
