#include "cli/CommandLine.h"

#include "core/BannerError.h"
#include "core/CutGeometry.h"
#include "fileio/FileBatch.h"
#include "imaging/ImagingError.h"
#include "imaging/ImagingLimits.h"
#include "imaging/JpegCodec.h"
#include "imaging/PictureLoader.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

#include <climits>
#include <cstdio>
#include <exception>
#include <optional>
#include <vector>

#ifndef BANNERCUT_VERSION
#define BANNERCUT_VERSION "1.0.0"
#endif

namespace {

// The grid's column and row boxes take 2 to 999; so does the command line.
constexpr int kMinGridCount = 2;
constexpr int kMaxGridCount = 999;

// The release the about box names, given with the version.
constexpr char kReleaseName[] = "ver.20100501";

// The message the window gives when more than one file is dropped on it.
const char kOneFileMessage[] = "ファイルは１つだけドロップしてください";

struct TOptions {
    QCommandLineOption Grid{QStringLiteral("grid"),
                            QStringLiteral("格子状に COLS 列 × ROWS 行 (各 %1〜%2) のバナーを切り取り、"
                                           "--out のフォルダーにすべて保存します。")
                                .arg(kMinGridCount)
                                .arg(kMaxGridCount),
                            QStringLiteral("COLSxROWS")};
    QCommandLineOption Cut{QStringLiteral("cut"),
                           QStringLiteral("左上が (X, Y) のバナーを 1 枚切り取り、--out のファイルに保存します。"
                                          "形式はファイルの拡張子 (.jpg .jpeg .bmp .png) で決まります。"),
                           QStringLiteral("X,Y")};
    QCommandLineOption Size{QStringLiteral("size"), QStringLiteral("バナーの幅と高さ (ピクセル)。"),
                            QStringLiteral("WxH")};
    QCommandLineOption Format{QStringLiteral("format"),
                              QStringLiteral("--grid の保存形式: jpg (品質 100)、bmp、png。既定は jpg。"),
                              QStringLiteral("jpg|bmp|png")};
    QCommandLineOption Out{QStringLiteral("out"),
                           QStringLiteral("保存先: --grid ではフォルダー、--cut ではファイル。"
                                          "同じ名前のファイルは置き換えます。"),
                           QStringLiteral("PATH")};
    QCommandLineOption Help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("この説明を表示します。")};
    QCommandLineOption Version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("バージョンを表示します。")};

    void AddTo(QCommandLineParser& parser) const
    {
        parser.setApplicationDescription(QStringLiteral(
            "大きな画像からバナー画像を切り取ります。\n"
            "  bannercut [PICTURE]\n"
            "      ウィンドウを開きます (画像を指定するとその画像を読み込みます)。\n"
            "  bannercut --grid COLSxROWS --size WxH [--format jpg|bmp|png] --out FOLDER PICTURE\n"
            "      画面の「格子状に切り取り」と同じ位置で切り取り、\n"
            "      FOLDER に <画像の名前>_<番号>.<拡張子> として保存します。\n"
            "  bannercut --cut X,Y --size WxH --out FILE PICTURE\n"
            "      バナーを 1 枚切り取って FILE に保存します。\n"
            "画像からはみ出した部分は白になります。ウィンドウもディスプレイも使いません。"));
        parser.addOptions({Grid, Cut, Size, Format, Out, Help, Version});
        parser.addPositionalArgument(QStringLiteral("PICTURE"),
                                     QStringLiteral("切り取る画像 (JPEG、BMP、PNG など)。"),
                                     QStringLiteral("[PICTURE]"));
    }
};

std::optional<std::pair<qint64, qint64>> ParsePair(const QString& text, const char* pattern)
{
    const QRegularExpression expression(QString::fromLatin1(pattern));
    const QRegularExpressionMatch match = expression.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool firstOk = false, secondOk = false;
    const qint64 first = match.captured(1).toLongLong(&firstOk);
    const qint64 second = match.captured(2).toLongLong(&secondOk);
    if (!firstOk || !secondOk)
        return std::nullopt;
    return std::make_pair(first, second);
}

TCommandLine Refused(const QString& error)
{
    TCommandLine request;
    request.Mode = TCommandLine::TMode::Error;
    request.Error = error;
    return request;
}

// The checks both --grid and --cut share: one picture and a banner size.
std::optional<QString> ReadBannerRequest(const QCommandLineParser& parser, const TOptions& options,
                                         TCommandLine& request)
{
    if (!parser.isSet(options.Size))
        return QStringLiteral("--size でバナーの大きさを指定してください。");
    if (!parser.isSet(options.Out))
        return QStringLiteral("--out で保存先を指定してください。");
    const QString sizeText = parser.value(options.Size);
    const auto size = ParsePair(sizeText, "^(\\d+)[xX](\\d+)$");
    if (!size || size->first < 1 || size->second < 1 || size->first > kMaxBannerSide ||
        size->second > kMaxBannerSide || size->first * size->second * 4 > kMaxPictureBytes)
        return QStringLiteral("--size の値 \"%1\" が正しくありません (幅x高さ、各 1〜%2 ピクセル)。")
            .arg(sizeText)
            .arg(kMaxBannerSide);
    request.Size = QSize(int(size->first), int(size->second));
    request.Out = parser.value(options.Out);
    if (request.Out.isEmpty())
        return QStringLiteral("--out の保存先が空です。");
    if (request.Pictures.isEmpty())
        return QStringLiteral("切り取る画像ファイルを指定してください。");
    if (request.Pictures.size() > 1)
        return QString::fromUtf8(kOneFileMessage);
    return std::nullopt;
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
    const QString ext = QFileInfo(path).suffix().toLower();
    return ext == QLatin1String("jpg") || ext == QLatin1String("jpeg");
}

int RunGrid(const TCommandLine& request)
{
    const QString& picturePath = request.Pictures.constFirst();
    // A missing folder is made by the batch, parents and all.
    const QFileInfo folder(request.Out);
    if (folder.exists() && !folder.isDir()) {
        PrintError(QStringLiteral("保存先 \"%1\" はフォルダーではありません。").arg(request.Out));
        return 1;
    }
    const QImage picture = LoadPictureFile(picturePath);
    const TGridPlan plan = PlanGrid(picture.size(), request.Size, request.Columns, request.Rows);
    if (plan.Status == TGridPlan::TStatus::PictureTooSmall) {
        PrintError(QString::fromUtf8(kPictureTooSmallMessage));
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
                      request.Format);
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
    PrintError(QStringLiteral("%1 個中 %2 個のファイルを保存しました。")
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
                               ? TBanner(DecodeJpegRegion(picturePath, rect),
                                         QRect(QPoint(0, 0), rect.size()))
                               : CutBanner(LoadPictureFile(picturePath), rect.x(), rect.y(),
                                           rect.width(), rect.height());
    SaveBytesToFile(EncodeBanner(banner, request.Format), request.Out);
    return 0;
}

} // namespace

QString ProgramVersion()
{
    return QStringLiteral(BANNERCUT_VERSION);
}

TCommandLine ParseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    const TOptions options;
    options.AddTo(parser);
    if (!parser.parse(arguments))
        return Refused(parser.errorText());

    TCommandLine request;
    request.Pictures = parser.positionalArguments();
    if (parser.isSet(options.Help)) {
        request.Mode = TCommandLine::TMode::Help;
        return request;
    }
    if (parser.isSet(options.Version)) {
        request.Mode = TCommandLine::TMode::Version;
        return request;
    }

    const bool grid = parser.isSet(options.Grid);
    const bool cut = parser.isSet(options.Cut);
    if (grid && cut)
        return Refused(QStringLiteral("--grid と --cut は同時に指定できません。"));
    if (!grid && !cut) {
        if (parser.isSet(options.Size) || parser.isSet(options.Format) || parser.isSet(options.Out))
            return Refused(
                QStringLiteral("--size、--format、--out は --grid か --cut と一緒に指定してください。"));
        return request; // the window, with the files given
    }
    if (const auto error = ReadBannerRequest(parser, options, request))
        return Refused(*error);

    if (grid) {
        const QString gridText = parser.value(options.Grid);
        const auto counts = ParsePair(gridText, "^(\\d+)[xX](\\d+)$");
        if (!counts || counts->first < kMinGridCount || counts->second < kMinGridCount ||
            counts->first > kMaxGridCount || counts->second > kMaxGridCount)
            return Refused(QStringLiteral("--grid の値 \"%1\" が正しくありません "
                                          "(列数x行数、各 %2〜%3)。")
                               .arg(gridText)
                               .arg(kMinGridCount)
                               .arg(kMaxGridCount));
        request.Columns = int(counts->first);
        request.Rows = int(counts->second);
        if (parser.isSet(options.Format)) {
            const auto format = BannerFormatNamed(parser.value(options.Format));
            if (!format)
                return Refused(QStringLiteral("--format の値 \"%1\" が正しくありません "
                                              "(jpg、bmp、png のいずれか)。")
                                   .arg(parser.value(options.Format)));
            request.Format = *format;
        }
        request.Mode = TCommandLine::TMode::Grid;
        return request;
    }

    if (parser.isSet(options.Format))
        return Refused(QStringLiteral(
            "--cut の保存形式は --out のファイルの拡張子 (.jpg .jpeg .bmp .png) で決まります。"
            "--format は指定できません。"));
    const QString originText = parser.value(options.Cut);
    const auto origin = ParsePair(originText, "^(-?\\d+),(-?\\d+)$");
    if (!origin || origin->first < INT_MIN || origin->first > INT_MAX ||
        origin->second < INT_MIN || origin->second > INT_MAX)
        return Refused(QStringLiteral("--cut の値 \"%1\" が正しくありません (X,Y の整数)。")
                           .arg(originText));
    request.Origin = QPoint(int(origin->first), int(origin->second));
    const auto format = BannerFormatNamed(QFileInfo(request.Out).suffix());
    if (!format)
        return Refused(QStringLiteral("--out のファイル \"%1\" の拡張子は .jpg、.jpeg、.bmp、.png の"
                                      "いずれかにしてください。")
                           .arg(request.Out));
    request.Format = *format;
    request.Mode = TCommandLine::TMode::Cut;
    return request;
}

int RunCommandLine(const TCommandLine& request)
{
    try {
        switch (request.Mode) {
        case TCommandLine::TMode::Help: {
            QCommandLineParser parser;
            TOptions().AddTo(parser);
            PrintTo(stdout, parser.helpText());
            return 0;
        }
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
        PrintTo(stderr, QStringLiteral("使い方は bannercut --help で表示されます。\n"));
        return 2;
    } catch (const std::exception& failure) {
        // Unreadable pictures, impossible cuts, files that cannot be written.
        PrintError(ErrorText(failure));
        return 1;
    }
}
