#pragma once

#include "export/BannerExport.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

class TJpegBands;

struct TStreamedGridResult {
    TBatchSaveResult Saved;
    QString RoomProblem; // not empty: the grid does not fit the disk, and nothing was written
};

// Writes a grid of banners while its picture is still being decoded: the picture's
// rows come band by band from `picture`, and as soon as every row of a grid row has
// arrived, its banners are encoded on the other workers while decoding goes on. A band is
// dropped once its banners are written, and no more bands are held than a small budget
// allows (at least two), so memory stays flat whatever the picture's height.
//
// Banner i is the region regions[i] of the picture (parts outside it white), resampled to
// bannerSize when that differs, and goes to folder/BatchFileName(baseName, i + 1, n,
// format) with the bytes TBatchSaver writes for the whole picture. The regions come in
// grid order: rows of banners from the top, each row's regions on the same rows of the
// picture. The files are written, synced and renamed as TBatchSaver does, and the
// room is checked as RoomProblem does, from the first banners, before any file is written.
// No file is renamed into place before the whole picture has been decoded, so a picture
// that turns out broken on the way writes nothing (the folder made for it is taken away
// again) and throws EImagingError as the loader would; a failing file stops the grid and
// keeps the files finished, as TBatchSaver does.
//
// `workers` threads (0: one more than the cores) share the decode and the encoding; the
// decode comes first whenever the bands held fit `bandBudgetBytes` (0: kGridBandBudget),
// and a worker that cannot decode encodes.
TStreamedGridResult SaveStreamedGrid(TJpegBands& picture, const std::vector<QRect>& regions,
                                     QSize bannerSize, const QString& folder,
                                     const QString& baseName, const TExportOptions& options,
                                     int workers = 0, qint64 bandBudgetBytes = 0);

// The decoded bands a grid holds at once, in bytes (but always two bands: one being
// encoded while the next is decoded). A 24 MP photo's grid of 200-row banners holds two.
inline constexpr qint64 kGridBandBudget = qint64(10) << 20;
