#pragma once
// Written files compared byte for byte with golden files kept in the source tree.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>

inline QByteArray GoldenFileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// `written` holds exactly the files of `golden` whose names match `pattern`, nothing
// else, each with the golden file's bytes.
inline void ExpectGoldenFiles(const QString& written, const QString& golden, const QString& pattern)
{
    const QStringList names = QDir(golden).entryList({pattern}, QDir::Files, QDir::Name);
    ASSERT_FALSE(names.isEmpty()) << "no golden file " << pattern.toStdString() << " in "
                                  << golden.toStdString();
    const QStringList found =
        QDir(written).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    EXPECT_EQ(found.join(QLatin1Char(' ')).toStdString(),
              names.join(QLatin1Char(' ')).toStdString());
    for (const QString& name : names) {
        const QByteArray want = GoldenFileBytes(QDir(golden).filePath(name));
        const QByteArray got = GoldenFileBytes(QDir(written).filePath(name));
        if (got == want)
            continue;
        const auto difference = std::mismatch(got.begin(), got.end(), want.begin(), want.end());
        ADD_FAILURE() << name.toStdString() << ": " << got.size() << " bytes, the golden file "
                      << want.size() << "; first difference at byte "
                      << (difference.first - got.begin());
    }
}
