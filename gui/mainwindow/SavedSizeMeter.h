#pragma once

#include "core/Banner.h"
#include "export/ExportOptions.h"

#include <QObject>
#include <QString>

// The size a banner takes on disk, measured by encoding it on a worker thread, so that the
// window never waits for it. Only the last banner asked for is reported: a measure that a
// newer one overtook is dropped when it ends.
class TSavedSizeMeter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // An empty banner reports Cleared at once.
    void Measure(const TBanner& banner, const TExportOptions& options);
    // Whether a measure is running whose result would be reported.
    bool Busy() const { return FBusy; }

signals:
    void Measured(qint64 bytes, int quality);
    // The banner cannot be written with the options (over the cap, or the encoder failed).
    void Failed(const QString& reason);
    void Cleared();

private:
    quint64 FGeneration = 0;
    bool FBusy = false;
};
