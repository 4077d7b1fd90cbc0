// The files the command line writes, byte for byte as the program has written them so
// far: the same picture and command lines as when the goldens in tests/data/saved-bytes
// were written.
#include "tests/support/GoldenFiles.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace {

struct TSavedBytesLine {
    const char* Name;
    const char* Program;
    std::vector<const char*> Arguments; // {dir} the output folder, {source} the picture
    const char* Golden;                 // folder of tests/data/saved-bytes
    const char* Pattern;                // the golden files the line writes, and nothing else
};

void PrintTo(const TSavedBytesLine& line, std::ostream* os)
{
    *os << line.Name;
}

class SavedBytesLine : public testing::TestWithParam<TSavedBytesLine> {};

TEST_P(SavedBytesLine, WritesTheGoldenFiles)
{
    const TSavedBytesLine& line = GetParam();
    const QString data = QStringLiteral(SAVED_BYTES_DATA);
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    QStringList arguments;
    for (const char* part : line.Arguments) {
        QString argument = QString::fromUtf8(part);
        argument.replace(QStringLiteral("{dir}"), out.path());
        argument.replace(QStringLiteral("{source}"),
                         QDir(data).filePath(QStringLiteral("source.jpg")));
        arguments.append(argument);
    }
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
    process.start(QString::fromUtf8(line.Program), arguments);
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    ExpectGoldenFiles(out.path(), QDir(data).filePath(QString::fromUtf8(line.Golden)),
                      QString::fromUtf8(line.Pattern));
}

// The launcher takes a JPEG-to-JPEG cut itself, without Qt; the program writes the same
// bytes for it, and everything else is the program's.
INSTANTIATE_TEST_SUITE_P(
    Lines, SavedBytesLine,
    testing::Values(TSavedBytesLine{"QuickCutJpeg",
                                    BANNERCUT_BINARY,
                                    {"--cut", "37,53", "--size", "120x40", "--out", "{dir}/cut.jpg",
                                     "{source}"},
                                    "cli-cut",
                                    "cut.jpg"},
                    TSavedBytesLine{"ProgramCutJpeg",
                                    BANNERCUT_PROGRAM,
                                    {"--cut", "37,53", "--size", "120x40", "--out", "{dir}/cut.jpg",
                                     "{source}"},
                                    "cli-cut",
                                    "cut.jpg"},
                    // Past the right and bottom edges: white there.
                    TSavedBytesLine{"QuickCutJpegOverTheEdge",
                                    BANNERCUT_BINARY,
                                    {"--cut", "250,215", "--size", "120x40", "--out",
                                     "{dir}/edge.jpg", "{source}"},
                                    "cli-cut",
                                    "edge.jpg"},
                    TSavedBytesLine{"ProgramCutJpegOverTheEdge",
                                    BANNERCUT_PROGRAM,
                                    {"--cut", "250,215", "--size", "120x40", "--out",
                                     "{dir}/edge.jpg", "{source}"},
                                    "cli-cut",
                                    "edge.jpg"},
                    TSavedBytesLine{"CutBmp",
                                    BANNERCUT_BINARY,
                                    {"--cut", "37,53", "--size", "120x40", "--out", "{dir}/cut.bmp",
                                     "{source}"},
                                    "cli-cut",
                                    "cut.bmp"},
                    // Before the left and top edges.
                    TSavedBytesLine{"CutPngOverTheEdge",
                                    BANNERCUT_BINARY,
                                    {"--cut", "-20,-10", "--size", "120x40", "--out",
                                     "{dir}/edge.png", "{source}"},
                                    "cli-cut",
                                    "edge.png"},
                    TSavedBytesLine{"GridJpg",
                                    BANNERCUT_BINARY,
                                    {"--grid", "2x2", "--size", "100x50", "--format", "jpg",
                                     "--out", "{dir}", "{source}"},
                                    "cli-grid",
                                    "*.jpg"},
                    TSavedBytesLine{"GridBmp",
                                    BANNERCUT_BINARY,
                                    {"--grid", "2x2", "--size", "100x50", "--format", "bmp",
                                     "--out", "{dir}", "{source}"},
                                    "cli-grid",
                                    "*.bmp"},
                    TSavedBytesLine{"GridPng",
                                    BANNERCUT_BINARY,
                                    {"--grid", "2x2", "--size", "100x50", "--format", "png",
                                     "--out", "{dir}", "{source}"},
                                    "cli-grid",
                                    "*.png"}),
    [](const testing::TestParamInfo<TSavedBytesLine>& info) {
        return std::string(info.param.Name);
    });

} // namespace
