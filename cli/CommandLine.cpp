#include "cli/CommandLine.h"

#include "cli/Arguments.h"
#include "core/BannerError.h"
#include "core/CutGeometry.h"
#include "core/CutRules.h"
#include "core/Texts.h"
#include "imaging/ImagingError.h"
#include "imaging/JpegCodec.h"
#include "imaging/PictureLoader.h"
#include "kwlib/KWIniFile.h"
#include "kwlib/KWSettingsPlace.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#ifndef BANNERCUT_VERSION
#define BANNERCUT_VERSION "1.0.0"
#endif

namespace {

// The built-in sizes by key, one a line, for the help of --size.
QString SizeNamesDescribed()
{
    QString text = QCoreApplication::translate(
        "CommandLine", "\n名前でも指定できます: ウィンドウで登録したサイズの名前、または");
    for (const TBuiltInSize& size : BuiltInSizes())
        text += QStringLiteral("\n   %1 (%2x%3)")
                    .arg(QString::fromLatin1(size.Key.data(), qsizetype(size.Key.size())))
                    .arg(size.Size.Width)
                    .arg(size.Size.Height);
    return text;
}

// The help: the options of the one grammar, described.
QString Described(TOption option)
{
    switch (option) {
    case TOption::Grid:
        return QCoreApplication::translate(
                   "CommandLine", "格子状に COLS 列 × ROWS 行 (各 %1〜%2) のバナーを切り取り、"
                                  "--out のフォルダーにすべて保存します。")
            .arg(kMinGridCount)
            .arg(kMaxGridCount);
    case TOption::Cut:
        return QCoreApplication::translate(
            "CommandLine", "左上が (X, Y) のバナーを 1 枚切り取り、--out のファイルに保存します。"
                           "形式はファイルの拡張子 (.jpg .jpeg .bmp .png .webp) で決まります。");
    case TOption::Size:
        return QCoreApplication::translate("CommandLine", "バナーの幅と高さ (ピクセル)。") +
               SizeNamesDescribed();
    case TOption::Format:
        return QCoreApplication::translate(
            "CommandLine", "--grid の保存形式: jpg、png、webp、bmp。既定は jpg (品質 100)。");
    case TOption::Quality:
        return QCoreApplication::translate(
            "CommandLine", "JPEG と非可逆の WebP の品質 (1〜100)。既定は JPEG 100、WebP 85。");
    case TOption::Progressive:
        return QCoreApplication::translate("CommandLine", "JPEG をプログレッシブで保存します。");
    case TOption::Optimize:
        return QCoreApplication::translate(
            "CommandLine",
            "JPEG のハフマン符号を画像ごとに最適化します (画質は同じで小さくなります)。");
    case TOption::Chroma:
        return QCoreApplication::translate("CommandLine",
                                           "JPEG の色差: 420 (間引き、既定) か 444 (間引きなし)。");
    case TOption::WebpLossless:
        return QCoreApplication::translate("CommandLine", "WebP を可逆圧縮で保存します。");
    case TOption::Srgb:
        return QCoreApplication::translate("CommandLine", "色を sRGB に変換して保存します。");
    case TOption::Out:
        return QCoreApplication::translate("CommandLine",
                                           "保存先: --grid ではフォルダー、--cut ではファイル。"
                                           "同じ名前のファイルは置き換えます。");
    case TOption::Help:
        return QCoreApplication::translate("CommandLine", "この説明を表示します。");
    case TOption::Version:
        return QCoreApplication::translate("CommandLine", "バージョンを表示します。");
    }
    return {};
}

QString HelpText()
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "CommandLine",
        "大きな画像からバナー画像を切り取ります。\n"
        "  bannercut [PICTURE]\n"
        "      ウィンドウを開きます (画像を指定するとその画像を読み込みます)。\n"
        "  bannercut --grid COLSxROWS --size WxH [--format jpg|png|webp|bmp] --out FOLDER PICTURE\n"
        "      画面の「格子状に切り取り」と同じ位置で切り取り、\n"
        "      FOLDER に <画像の名前>_<番号>.<拡張子> として保存します。\n"
        "  bannercut --cut X,Y --size WxH --out FILE PICTURE\n"
        "      バナーを 1 枚切り取って FILE に保存します。\n"
        "画像からはみ出した部分は白になります。ウィンドウもディスプレイも使いません。"));
    auto text = [](std::string_view utf8) {
        return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    };
    for (const TOptionName& option : CommandLineOptions()) {
        QStringList names{text(option.Name)};
        if (!option.Letter.empty())
            names.prepend(text(option.Letter));
        parser.addOption(
            QCommandLineOption(names, Described(option.Option), text(option.ValueName)));
    }
    parser.addPositionalArgument(
        QStringLiteral("PICTURE"),
        QCoreApplication::translate("CommandLine", "切り取る画像 (JPEG、BMP、PNG など)。"),
        QStringLiteral("[PICTURE]"));
    return parser.helpText();
}

// A refusal of the option syntax in the words of Qt's option parser, which the
// translations installed speak in the user's language.
QString RefusalText(const TArguments& request)
{
    const QString named = QString::fromStdString(request.Error);
    auto qt = [](const char* text) {
        return QCoreApplication::translate("QCommandLineParser", text);
    };
    switch (request.Syntax) {
    case TArguments::TSyntaxError::None:
        return named;
    case TArguments::TSyntaxError::UnknownOption:
        return qt("Unknown option '%1'.").arg(named);
    case TArguments::TSyntaxError::UnknownOptions:
        return qt("Unknown options: %1.").arg(named);
    case TArguments::TSyntaxError::MissingValue:
        return qt("Missing value after '%1'.").arg(named);
    case TArguments::TSyntaxError::UnexpectedValue:
        return qt("Unexpected value after '%1'.").arg(named);
    }
    return named;
}

void PrintTo(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
}

void PrintError(const QString& text)
{
    // Messages made for a message box put the file name on a line of its own.
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(": "));
    PrintTo(stderr, QStringLiteral("bannercut: %1\n").arg(line));
}

QString ErrorText(const std::exception& failure)
{
    return QString::fromUtf8(failure.what());
}

bool IsJpegName(const QString& path)
{
    return FileFormatOfPath(path.toStdString()) == TBannerFormat::Jpeg;
}

int RunGrid(const TCommandLine& request)
{
    const QString& picturePath = request.Pictures.constFirst();
    // A missing folder is made by the batch, parents and all.
    const QFileInfo folder(request.Out);
    if (folder.exists() && !folder.isDir()) {
        PrintError(
            QCoreApplication::translate("CommandLine", "保存先 \"%1\" はフォルダーではありません。")
                .arg(request.Out));
        return 1;
    }
    const QImage picture = LoadPictureFile(picturePath, request.Orientation);
    const TGridPlan plan = PlanGrid(picture.size(), request.Size, request.Columns, request.Rows);
    if (plan.Status == TGridPlan::TStatus::PictureTooSmall) {
        PrintError(kPictureTooSmallMessage);
        return 1;
    }
    // Repeated banners are written all the same: the user asked for them.
    if (const QString note = RepeatedBannersNote(plan); !note.isEmpty())
        PrintError(note);
    std::vector<TBanner> banners;
    banners.reserve(std::size_t(plan.Count()));
    plan.ForEachOrigin([&](QPoint origin) {
        banners.push_back(CutBanner(picture, origin.x(), origin.y(), request.Size.width(),
                                    request.Size.height()));
    });
    TBatchSaver saver(std::move(banners), request.Out, QFileInfo(picturePath).completeBaseName(),
                      request.Export);
    if (const QString problem = saver.RoomProblem(); !problem.isEmpty()) {
        PrintError(problem);
        return 1;
    }
    const TBatchSaveResult result = saver.Run();
    if (result.failedFile.isEmpty())
        return 0;
    PrintError(result.error.contains(result.failedFile)
                   ? result.error
                   : QStringLiteral("%1: %2").arg(result.failedFile, result.error));
    PrintError(QCoreApplication::translate("CommandLine", "%1 個中 %2 個のファイルを保存しました。")
                   .arg(saver.TargetPaths().size())
                   .arg(result.written));
    return 1;
}

int RunCut(const TCommandLine& request)
{
    const QString& picturePath = request.Pictures.constFirst();
    // Checked first, with no picture: the position and size must make a rectangle.
    const QRect rect = CutBanner(QImage(), request.Origin.x(), request.Origin.y(),
                                 request.Size.width(), request.Size.height())
                           .Rect();
    // From a JPEG only the part under the banner is decoded.
    const TBanner banner = IsJpegName(picturePath)
                               ? TBanner(DecodeJpegRegion(picturePath, rect, request.Orientation),
                                         QRect(QPoint(0, 0), rect.size()))
                               : CutBanner(LoadPictureFile(picturePath, request.Orientation),
                                           rect.x(), rect.y(), rect.width(), rect.height());
    SaveBanner(banner, request.Export, request.Out);
    return 0;
}

// The sizes the window saved by name in the program's settings file, read without
// making its folder or changing anything on disk; none when the file is missing, not a
// regular file or unreadable.
std::vector<TSizePreset> SavedSizes()
{
    TKWIniFile settings(SettingsFileNameFor(RunningProgramPlace()));
    if (!settings.LoadFromFile())
        return {};
    return ReadSavedSizes(settings.ReadString(kSavedSizesKey));
}

} // namespace

QString ProgramVersion()
{
    return QStringLiteral(BANNERCUT_VERSION);
}

TCommandLine ParseCommandLine(const QStringList& arguments)
{
    std::vector<std::string> utf8;
    utf8.reserve(std::size_t(arguments.size()));
    for (const QString& argument : arguments)
        utf8.push_back(argument.toStdString());
    const std::vector<std::string_view> views(utf8.begin(), utf8.end());
    const TArguments read = ReadArguments(views, [] { return SavedSizes(); });

    TCommandLine request;
    for (const std::string& picture : read.Pictures)
        request.Pictures.append(QString::fromStdString(picture));
    request.Columns = read.Columns;
    request.Rows = read.Rows;
    request.Size = QSize(read.Width, read.Height);
    request.Origin = QPoint(read.X, read.Y);
    request.Export = read.Export;
    request.Out = QString::fromStdString(read.Out);
    request.Mode = read.Mode;
    if (read.Mode == TCommandLine::TMode::Error)
        request.Error = RefusalText(read);
    return request;
}

int RunCommandLine(const TCommandLine& request)
{
    try {
        switch (request.Mode) {
        case TCommandLine::TMode::Help:
            PrintTo(stdout, HelpText());
            return 0;
        case TCommandLine::TMode::Version:
            PrintTo(stdout, QStringLiteral("bannercut %1 (%2)\n")
                                .arg(ProgramVersion(), QString::fromLatin1(kReleaseName)));
            return 0;
        case TCommandLine::TMode::Grid:
            return RunGrid(request);
        case TCommandLine::TMode::Cut:
            return RunCut(request);
        case TCommandLine::TMode::Error:
        case TCommandLine::TMode::Window:
            break;
        }
        PrintError(request.Error);
        PrintTo(stderr, QCoreApplication::translate(
                            "CommandLine", "使い方は bannercut --help で表示されます。\n"));
        return 2;
    } catch (const std::exception& failure) {
        // Unreadable pictures, impossible cuts, files that cannot be written.
        PrintError(ErrorText(failure));
        return 1;
    }
}
