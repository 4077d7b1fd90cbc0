#pragma once

#include "export/ExportOptions.h"
#include "imaging/AvifEncoder.h"
#include "imaging/JpegCore.h"
#include "imaging/WebpCodec.h"

// The export choices as each encoder takes them. Qualities out of 1 .. 100 are clamped.
TJpegEncoding JpegEncodingOf(const TExportOptions& options);
TWebpEncoding WebpEncodingOf(const TExportOptions& options);
TAvifEncoding AvifEncodingOf(const TExportOptions& options); // the speed clamped to 0 .. 10
