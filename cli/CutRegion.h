#pragma once

#include "cli/CommandLine.h"
#include "core/Banner.h"

#include <QRect>
#include <QSize>
#include <QString>

// The region of a picture each banner of --grid or --cut comes from: the banner's own
// size, or --from's, which is then resampled to the banner's size.
QSize RegionSize(const TCommandLine& request);

// The region of a --cut at the position given, checked with no picture: the position and
// the region's size must make a rectangle. Throws EBannerError when they do not.
QRect GivenCutRegion(const TCommandLine& request);

// The banner a --cut takes from one picture, as the orientation rule shows it: the region
// at the position given (from a JPEG only the part under it is decoded), or with --place
// the region where the picture suggests; resampled when its size is not the banner's.
// Throws when the picture cannot be read or the region is not a rectangle.
TBanner CutOfPicture(const TCommandLine& request, const QString& picturePath);
