#include "gui/mainwindow/SavedSizeMeter.h"

#include "export/SizeCap.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>

namespace {

struct TMeasure {
    TSavedSize Size;
    QString Error;
    bool Ok = false;
};

} // namespace

void TSavedSizeMeter::Measure(const TBanner& banner, const TExportOptions& options)
{
    const quint64 generation = ++FGeneration;
    if (banner.IsEmpty()) {
        FBusy = false;
        emit Cleared();
        return;
    }
    FBusy = true;
    auto* watcher = new QFutureWatcher<TMeasure>(this);
    connect(watcher, &QFutureWatcher<TMeasure>::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        if (generation != FGeneration)
            return;
        FBusy = false;
        const TMeasure result = watcher->result();
        if (result.Ok)
            emit Measured(result.Size.Bytes, result.Size.Quality);
        else
            emit Failed(result.Error);
    });
    // One thread: the measure stays in the background of the window's own work.
    watcher->setFuture(QtConcurrent::run([banner, options] {
        TMeasure result;
        try {
            result.Size = MeasureSavedBanner(banner, options, 1);
            result.Ok = true;
        } catch (const std::exception& error) {
            result.Error = QString::fromUtf8(error.what());
        }
        return result;
    }));
}

#include "moc_SavedSizeMeter.cpp"
