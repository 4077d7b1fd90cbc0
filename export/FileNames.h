#pragma once

#include <QString>

// The extension of a file name: from its last dot after the last path separator,
// dot included, as written; empty when there is no such dot.
inline QString ExtractFileExt(const QString& fileName)
{
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot > slash ? fileName.mid(dot) : QString();
}
