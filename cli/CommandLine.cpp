#include "cli/CommandLine.h"

#include "cli/Arguments.h"
#include "cli/CutRegion.h"
#include "cli/PictureBatch.h"
#include "core/BannerError.h"
#include "core/CutGeometry.h"
#include "core/CutRules.h"
#include "core/Texts.h"
#include "imaging/ImagingError.h"
#include "imaging/PictureLoader.h"
#include "kwlib/KWIniFile.h"
#include "kwlib/KWSettingsPlace.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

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

// Several pictures are worked on by one worker each, at most this many at once: one per
// core, but no more than 8, so that a machine with many cores does not hold dozens of
// large photos decoded at the same time.
constexpr int kMaxPictureWorkers = 8;

int PictureWorkers()
{
    return std::clamp(QThread::idealThreadCount(), 1, kMaxPictureWorkers);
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
    case TOption::Place:
        return QCoreApplication::translate(
            "CommandLine",
            "--cut X,Y の代わりに指定し、切り取る位置を画像ごとに決めます: attention "
            "は目を引く部分 (輪郭・鮮やかな色・肌色の多いところ)、centre は中央。");
    case TOption::From:
        return QCoreApplication::translate(
            "CommandLine",
            "画像から幅 W × 高さ H の範囲を切り取り、バナーの大きさに縮小・拡大します "
            "(Lanczos-3)。--grid ではこの大きさで格子の位置を決めます。");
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
    case TOption::MaxSize:
        return QCoreApplication::translate(
            "CommandLine",
            "ファイルの大きさの上限 (バイト数。k は 1000 倍、M は 1000000 倍: 200k、2M)。"
            "JPEG と非可逆の WebP は上限に収まる最も高い品質 (--quality まで、30 以上) "
            "で保存し、品質 30 でも収まらなければ何も保存しません。PNG、BMP、可逆の WebP "
            "は収まらなければ何も保存しません。");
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
    parser.setApplicationDescription(
        parser.applicationDescription() +
        QCoreApplication::translate(
            "CommandLine",
            "\n\n"
            "  bannercut --cut X,Y --from WxH --size WxH --out FILE PICTURE\n"
            "      (X, Y) から WxH の範囲を切り取り、--size の大きさに縮小・拡大して保存します。\n"
            "  bannercut --place attention|centre [--from WxH] --size WxH --out FILE PICTURE\n"
            "      切り取る位置を画像から決めます (目を引く部分か中央)。") +
        QCoreApplication::translate(
            "CommandLine",
            "\n\n"
            "  bannercut --grid COLSxROWS --size WxH [--format jpg|png|webp|bmp] --out FOLDER"
            " PICTURE...\n"
            "  bannercut --cut X,Y --size WxH [--format jpg|png|webp|bmp] --out FOLDER PICTURE...\n"
            "      画像を複数指定すると、コアの数 (最多 8) まで並行して処理します。\n"
            "      --grid は各画像のバナーを FOLDER に <画像の名前>_<番号>.<拡張子> として、\n"
            "      --cut は <画像の名前>.<拡張子> として保存します"
            " (形式は --format、既定は jpg)。\n"
            "      拡張子を除いた名前が同じ画像があるとき、または保存するファイルが画像を\n"
            "      置き換えるときは、何も保存せずに終了します。\n"
            "      読めない画像は名前と理由を表示し、残りの画像の処理を続けます。\n"
            "終了コード: 0 成功、1 失敗 (画像が複数のときはすべて失敗)、2 コマンドラインの誤り、\n"
            "3 一部の画像が失敗 (ほかの画像のファイルは保存済み)。"));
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

// Where a line of a picture's work goes: printed at once for a single picture, kept for
// the batch to print for several.
using TSay = std::function<void(const QString&)>;

// A folder given with --out, refused when something else has its name. (A missing
// folder is made when the first file goes into it.)
bool IsFolderOrMissing(const QString& out)
{
    const QFileInfo folder(out);
    if (folder.exists() && !folder.isDir()) {
        PrintError(
            QCoreApplication::translate("CommandLine", "保存先 \"%1\" はフォルダーではありません。")
                .arg(out));
        return false;
    }
    return true;
}

// Cuts the grid of one picture and writes its files into the folder Out, the picture's
// base name before their numbers; `encoders` banners at once (0: the saver's default).
// True when every file was written; the reasons why not, and notes, go to `say`.
// Throws when the picture cannot be read or cut.
bool WriteGrid(const TCommandLine& request, const QString& picturePath, int encoders,
               const TSay& say)
{
    const QImage picture = LoadPictureFile(picturePath, request.Orientation);
    const QSize region = RegionSize(request);
    const TGridPlan plan = PlanGrid(picture.size(), region, request.Columns, request.Rows);
    if (plan.Status == TGridPlan::TStatus::PictureTooSmall) {
        say(kPictureTooSmallMessage);
        return false;
    }
    // Repeated banners are written all the same: the user asked for them.
    if (const QString note = RepeatedBannersNote(plan); !note.isEmpty())
        say(note);
    std::vector<TBanner> banners;
    banners.reserve(std::size_t(plan.Count()));
    plan.ForEachOrigin([&](QPoint origin) {
        banners.push_back(TBanner(picture, QRect(origin, region), request.Size));
    });
    TBatchSaver saver(std::move(banners), request.Out, QFileInfo(picturePath).completeBaseName(),
                      request.Export);
    saver.SetWorkerCount(encoders);
    if (const QString problem = saver.RoomProblem(); !problem.isEmpty()) {
        say(problem);
        return false;
    }
    const TBatchSaveResult result = saver.Run();
    if (result.failedFile.isEmpty())
        return true;
    say(result.error.contains(result.failedFile)
            ? result.error
            : QStringLiteral("%1: %2").arg(result.failedFile, result.error));
    say(QCoreApplication::translate("CommandLine", "%1 個中 %2 個のファイルを保存しました。")
            .arg(saver.TargetPaths().size())
            .arg(result.written));
    return false;
}

int RunGrid(const TCommandLine& request)
{
    if (!IsFolderOrMissing(request.Out))
        return 1;
    return WriteGrid(request, request.Pictures.constFirst(), 0, PrintError) ? 0 : 1;
}

int RunCut(const TCommandLine& request)
{
    SaveBanner(CutOfPicture(request, request.Pictures.constFirst()), request.Export, request.Out);
    return 0;
}

// "n / total" on standard error, rewritten in place, where standard error is a terminal.
class TProgressLine {
public:
    explicit TProgressLine(qsizetype total)
        : FTotal(total), FOnTerminal(::isatty(STDERR_FILENO) == 1)
    {
    }
    void Show(qsizetype done)
    {
        if (!FOnTerminal)
            return;
        FText = QStringLiteral("%1 / %2").arg(done).arg(FTotal);
        PrintTo(stderr, QLatin1Char('\r') + FText);
    }
    // Blanks the line, so that a message can take its place.
    void Clear()
    {
        if (!FText.isEmpty())
            PrintTo(stderr, QLatin1Char('\r') + QString(FText.size(), QLatin1Char(' ')) +
                                QLatin1Char('\r'));
    }
    void End()
    {
        if (!FText.isEmpty())
            PrintTo(stderr, QStringLiteral("\n"));
    }

private:
    const qsizetype FTotal;
    const bool FOnTerminal;
    QString FText; // the line shown
};

// A line about one of several pictures: its name first, unless the line names it.
QString AboutPicture(const QString& picturePath, const QString& line)
{
    const bool named =
        line.contains(picturePath) || line.contains(QFileInfo(picturePath).absoluteFilePath());
    return named ? line : QStringLiteral("%1: %2").arg(picturePath, line);
}

// --grid or --cut over several pictures, each in one worker that decodes it, cuts it and
// writes its files, so that no more pictures are decoded at once than there are workers:
// a failing picture is reported and the others go on.
int RunPictures(const TCommandLine& request)
{
    if (!IsFolderOrMissing(request.Out))
        return 1;
    const bool grid = request.Mode == TCommandLine::TMode::Grid;
    // A position and size that make no rectangle are refused before any picture is read.
    if (!grid && request.Place == TCommandLine::TPlace::Given)
        GivenCutRegion(request);
    const qsizetype total = request.Pictures.size();
    const int workers = int(std::min<qsizetype>(PictureWorkers(), total));
    // The cores are shared out between the pictures in hand: one encoder each for many
    // pictures, more for a few pictures of many banners.
    const int encoders = std::max(1, QThread::idealThreadCount() / workers);
    std::vector<QStringList> lines(static_cast<std::size_t>(total));
    std::vector<char> written(static_cast<std::size_t>(total), 0);

    auto work = [&](std::size_t index) {
        const QString& picturePath = request.Pictures[qsizetype(index)];
        const TSay say = [&](const QString& line) {
            lines[index].append(AboutPicture(picturePath, line));
        };
        try {
            if (grid) {
                written[index] = WriteGrid(request, picturePath, encoders, say);
                return;
            }
            const TBanner banner = CutOfPicture(request, picturePath);
            if (const QString failure = MakeFolder(request.Out); !failure.isEmpty()) {
                say(failure);
                return;
            }
            SaveBanner(banner, request.Export,
                       QDir(request.Out)
                           .filePath(QFileInfo(picturePath).completeBaseName() + QLatin1Char('.') +
                                     BannerFormatExtension(request.Export.Format)));
            written[index] = 1;
        } catch (const std::exception& failure) {
            say(ErrorText(failure));
        }
    };
    TProgressLine progress(total);
    progress.Show(0);
    qsizetype done = 0;
    auto finished = [&](std::size_t index) {
        if (!lines[index].isEmpty()) {
            progress.Clear();
            for (const QString& line : lines[index])
                PrintError(line);
        }
        progress.Show(++done);
    };
    RunPictureBatch(std::size_t(total), workers, work, finished);
    progress.End();

    const auto succeeded = std::count(written.begin(), written.end(), 1);
    return succeeded == total ? 0 : succeeded == 0 ? 1 : 3;
}

// With several pictures, the files of two of them must not share a name, and no file
// may replace one of the pictures the batch reads. The refusal, else empty.
QString OutputClash(const TCommandLine& request)
{
    QHash<QString, QString> pictureOfBase;
    for (const QString& picture : request.Pictures) {
        const QString base = QFileInfo(picture).completeBaseName();
        if (const auto other = pictureOfBase.constFind(base); other != pictureOfBase.cend())
            return QCoreApplication::translate(
                       "CommandLine", "画像 \"%1\" と \"%2\" は拡張子を除いた名前が同じため、"
                                      "保存するファイルの名前が重なります。"
                                      "どちらかの名前を変えてください。")
                .arg(*other, picture);
        pictureOfBase.insert(base, picture);
    }
    const QString folder = QFileInfo(request.Out).canonicalFilePath();
    if (folder.isEmpty())
        return {}; // a folder still to be made holds no picture
    const bool grid = request.Mode == TCommandLine::TMode::Grid;
    const qsizetype count = grid ? qsizetype(request.Columns) * request.Rows : 1;
    const QString suffix = QLatin1Char('.') + BannerFormatExtension(request.Export.Format);
    for (const QString& picture : request.Pictures) {
        const QFileInfo file(QFileInfo(picture).canonicalFilePath());
        if (file.fileName().isEmpty() || file.path() != folder || !file.fileName().endsWith(suffix))
            continue;
        // The picture whose file would take this name: "<base>_<number>.<ext>" for a
        // grid, "<base>.<ext>" for a cut.
        const QString stem = file.fileName().chopped(suffix.size());
        const qsizetype underscore = grid ? stem.lastIndexOf(QLatin1Char('_')) : stem.size();
        bool isNumber = !grid;
        const qsizetype number = grid ? stem.mid(underscore + 1).toLongLong(&isNumber) : 1;
        const QString base = stem.left(underscore);
        if (underscore < 0 || !isNumber || !pictureOfBase.contains(base) || number < 1 ||
            number > count ||
            (grid && BatchFileName(base, number, count, request.Export.Format) != file.fileName()))
            continue;
        return QCoreApplication::translate(
                   "CommandLine", "画像 \"%1\" が切り取ったバナーで置き換えられてしまいます。"
                                  "別の保存先を指定してください。")
            .arg(picture);
    }
    return {};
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
    request.Place = read.Place;
    request.From = QSize(read.FromWidth, read.FromHeight);
    request.Export = read.Export;
    request.Out = QString::fromStdString(read.Out);
    request.Mode = read.Mode;
    if (read.Mode == TCommandLine::TMode::Error)
        request.Error = RefusalText(read);
    return request;
}

namespace {

// A refusal of the command line: the reason, then where the help is.
int Refuse(const QString& reason)
{
    PrintError(reason);
    PrintTo(stderr, QCoreApplication::translate("CommandLine",
                                                "使い方は bannercut --help で表示されます。\n"));
    return 2;
}

} // namespace

int RunCommandLine(const TCommandLine& request)
{
    try {
        // Several pictures whose files would clash are refused before anything is read.
        const bool batch =
            request.Mode == TCommandLine::TMode::Grid || request.Mode == TCommandLine::TMode::Cut;
        if (batch && request.Pictures.size() > 1) {
            if (const QString clash = OutputClash(request); !clash.isEmpty())
                return Refuse(clash);
        }
        switch (request.Mode) {
        case TCommandLine::TMode::Help:
            PrintTo(stdout, HelpText());
            return 0;
        case TCommandLine::TMode::Version:
            PrintTo(stdout, QStringLiteral("bannercut %1 (%2)\n")
                                .arg(ProgramVersion(), QString::fromLatin1(kReleaseName)));
            return 0;
        case TCommandLine::TMode::Grid:
            return request.Pictures.size() > 1 ? RunPictures(request) : RunGrid(request);
        case TCommandLine::TMode::Cut:
            return request.Pictures.size() > 1 ? RunPictures(request) : RunCut(request);
        case TCommandLine::TMode::Error:
        case TCommandLine::TMode::Window:
            break;
        }
        return Refuse(request.Error);
    } catch (const std::exception& failure) {
        // Unreadable pictures, impossible cuts, files that cannot be written.
        PrintError(ErrorText(failure));
        return 1;
    }
}
