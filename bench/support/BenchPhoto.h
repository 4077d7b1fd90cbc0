#pragma once
// The photo-like test picture of the benchmarks: the one BANNERCUT_BENCH_PHOTO names, or
// one made by scripts/make-bench-picture.sh into the given folder.

#include <QString>
#include <QTemporaryDir>

#include <cstdlib>

namespace bench {

inline QString BenchPhoto(const QTemporaryDir& folder)
{
    const QString given = qEnvironmentVariable("BANNERCUT_BENCH_PHOTO");
    if (!given.isEmpty())
        return given;
    const QString made = folder.filePath("photo.jpg");
    const QString command = QStringLiteral("'%1/scripts/make-bench-picture.sh' '%2'")
                                .arg(QStringLiteral(BANNERCUT_SOURCE_DIR), made);
    if (std::system(command.toLocal8Bit().constData()) != 0)
        std::abort();
    return made;
}

} // namespace bench
