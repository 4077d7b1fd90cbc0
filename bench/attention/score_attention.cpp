// Scores the attention place on the labelled set of photos.tsv against libvips' smartcrop
// (attention and entropy) and a centre crop, for three banner aspects and two region sizes:
//  - largest: the largest region of the aspect that the picture holds (what --from gives);
//  - banner: the banner's own size, unscaled (only where the picture holds it).
// A case is kept when the region holds at least 90 % of the part of the subject's box that
// a region of its size can hold at all; its score is that share (0 to 1). The tables give,
// per half of the set (A: the half the weights were tuned on, B: held out), the cases kept
// and the mean score.
//
// It also states how far the place chosen from the reduced decode of a JPEG (what the
// program does) lies from the place chosen from the full decode, in cells of the map.
//
// Usage: score_attention [--list] [PHOTOS.tsv]. Needs the packages of the set and vips
// (libvips-tools); smartcrop's answers are kept in a cache beside the binary.
#include "imaging/AttentionPlace.h"
#include "imaging/PictureLoader.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

namespace {

struct TPhoto {
    QString Package, Path, Sha256, Half, Subject;
    QRect Box;
};

struct TAspect {
    const char* Name;
    double Ratio;
    QSize Banner;
};

const TAspect kAspects[] = {
    {"3:1", 3.0, {900, 300}},
    {"1.91:1", 1.91, {600, 314}},
    {"16:9", 16.0 / 9.0, {640, 360}},
};

const char* const kMethods[] = {"ours", "vips attention", "vips entropy", "centre"};
constexpr int kMethodCount = 4;

std::vector<TPhoto> ReadSet(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::exit(2);
    }
    std::vector<TPhoto> photos;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() < 9) {
            std::fprintf(stderr, "bad line: %s\n", qPrintable(line));
            std::exit(2);
        }
        photos.push_back({f[0], f[1], f[2], f[3], f[8],
                          QRect(f[4].toInt(), f[5].toInt(), f[6].toInt(), f[7].toInt())});
    }
    return photos;
}

QString Sha256Of(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return QString::fromLatin1(hash.result().toHex());
}

QSize LargestOfAspect(const QSize& picture, double ratio)
{
    if (double(picture.width()) / picture.height() > ratio)
        return QSize(int(std::lround(picture.height() * ratio)), picture.height());
    return QSize(picture.width(), int(std::lround(picture.width() / ratio)));
}

// The share of the box that the region holds, of what a region of its size can hold.
double Score(const QRect& region, const QRect& box, const QSize& picture)
{
    const QRect inPicture = box.intersected(QRect(QPoint(0, 0), picture));
    const double most = double(std::min(inPicture.width(), region.width())) *
                        std::min(inPicture.height(), region.height());
    const QRect held = region.intersected(inPicture);
    return most > 0 ? double(held.width()) * held.height() / most : 1.0;
}

// Where the crop lies in the picture: the place where a grid of its pixels differs least.
QPoint FindCrop(const QImage& picture, const QImage& crop)
{
    const QImage p = picture.convertToFormat(QImage::Format_Grayscale8);
    const QImage c = crop.convertToFormat(QImage::Format_Grayscale8);
    std::vector<QPoint> samples;
    for (int j = 0; j < 12; ++j)
        for (int i = 0; i < 12; ++i)
            samples.push_back(QPoint((2 * i + 1) * c.width() / 24, (2 * j + 1) * c.height() / 24));
    long best = -1;
    QPoint at;
    for (int y = 0; y + c.height() <= p.height(); ++y)
        for (int x = 0; x + c.width() <= p.width(); ++x) {
            long sum = 0;
            for (const QPoint& s : samples) {
                sum += std::abs(int(p.constScanLine(y + s.y())[x + s.x()]) -
                                int(c.constScanLine(s.y())[s.x()]));
                if (best >= 0 && sum >= best)
                    break;
            }
            if (best < 0 || sum < best) {
                best = sum;
                at = QPoint(x, y);
            }
        }
    return at;
}

class TVipsCache {
public:
    explicit TVipsCache(QString path) : FPath(std::move(path))
    {
        QFile file(FPath);
        if (file.open(QIODevice::ReadOnly | QIODevice::Text))
            while (!file.atEnd()) {
                const QStringList f = QString::fromUtf8(file.readLine()).trimmed().split(' ');
                if (f.size() == 3)
                    FPlaces[f[0]] = QPoint(f[1].toInt(), f[2].toInt());
            }
    }

    QPoint Place(const TPhoto& photo, const QImage& picture, const QSize& region,
                 const char* interesting)
    {
        const QString key = QStringLiteral("%1/%2x%3/%4")
                                .arg(photo.Sha256.left(16))
                                .arg(region.width())
                                .arg(region.height())
                                .arg(QLatin1String(interesting));
        if (const auto found = FPlaces.find(key); found != FPlaces.end())
            return found->second;
        QTemporaryDir folder;
        const QString out = folder.filePath(QStringLiteral("crop.png"));
        QProcess vips;
        vips.start(QStringLiteral("vips"),
                   {QStringLiteral("smartcrop"), photo.Path, out, QString::number(region.width()),
                    QString::number(region.height()), QStringLiteral("--interesting"),
                    QLatin1String(interesting)});
        if (!vips.waitForFinished(-1) || vips.exitCode() != 0) {
            std::fprintf(stderr, "vips failed on %s: %s\n", qPrintable(photo.Path),
                         vips.readAllStandardError().constData());
            std::exit(2);
        }
        const QPoint place = FindCrop(picture, QImage(out));
        FPlaces[key] = place;
        QFile file(FPath);
        if (file.open(QIODevice::Append | QIODevice::Text))
            file.write(
                QStringLiteral("%1 %2 %3\n").arg(key).arg(place.x()).arg(place.y()).toUtf8());
        return place;
    }

private:
    QString FPath;
    std::map<QString, QPoint> FPlaces;
};

struct TTally {
    int Cases = 0;
    int Kept[kMethodCount] = {};
    double Sum[kMethodCount] = {};
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool list = args.removeAll(QStringLiteral("--list")) > 0;
    const QString setPath = args.isEmpty()
                                ? QStringLiteral(BANNERCUT_SOURCE_DIR "/bench/attention/photos.tsv")
                                : args.first();
    const std::vector<TPhoto> photos = ReadSet(setPath);
    std::vector<QImage> pictures;
    std::vector<TAttentionCopy> copies;
    for (const TPhoto& photo : photos) {
        pictures.push_back(LoadPictureFile(photo.Path));
        copies.push_back(AttentionCopyOfFile(photo.Path, TOrientationRule::Upright));
    }

    TVipsCache vips(QCoreApplication::applicationDirPath() +
                    QStringLiteral("/smartcrop-cache.txt"));

    // [size kind][half]
    std::map<QString, TTally> tallies;
    int worstMove = 0;
    QString worstMoveCase;
    for (std::size_t index = 0; index < photos.size(); ++index) {
        const TPhoto& photo = photos[index];
        if (Sha256Of(photo.Path) != photo.Sha256) {
            std::fprintf(stderr, "%s (%s) is missing or not the labelled file\n",
                         qPrintable(photo.Path), qPrintable(photo.Package));
            return 2;
        }
        const QImage& picture = pictures[index];
        const TAttentionMap fullMap = AttentionMapOf(picture, picture.size());
        const TAttentionCopy& copy = copies[index];
        const TAttentionMap map = AttentionMapOf(copy.Copy, copy.Picture);
        for (const TAspect& aspect : kAspects) {
            for (const bool largest : {true, false}) {
                const QSize region =
                    largest ? LargestOfAspect(picture.size(), aspect.Ratio) : aspect.Banner;
                if (region.width() > picture.width() || region.height() > picture.height())
                    continue;
                const QPoint places[kMethodCount] = {
                    AttentionPlace(map, region),
                    vips.Place(photo, picture, region, "attention"),
                    vips.Place(photo, picture, region, "entropy"),
                    CentredPlace(picture.size(), region),
                };
                // The reduced decode against the full one, in cells of the map.
                const QPoint full = AttentionPlace(fullMap, region);
                const double cellX = double(picture.width()) / map.Width;
                const double cellY = double(picture.height()) / map.Height;
                const int move =
                    int(std::ceil(std::max(std::abs(full.x() - places[0].x()) / cellX,
                                           std::abs(full.y() - places[0].y()) / cellY) -
                                  1e-9));
                if (move > worstMove) {
                    worstMove = move;
                    worstMoveCase = photo.Path;
                }
                TTally& tally = tallies[QStringLiteral("%1 %2").arg(largest ? "largest" : "banner",
                                                                    photo.Half)];
                ++tally.Cases;
                QString line = QStringLiteral("%1 %2 %3 %4x%5:")
                                   .arg(photo.Half, QFileInfo(photo.Path).fileName(),
                                        QLatin1String(aspect.Name))
                                   .arg(region.width())
                                   .arg(region.height());
                for (int m = 0; m < kMethodCount; ++m) {
                    const double score = Score(QRect(places[m], region), photo.Box, picture.size());
                    tally.Sum[m] += score;
                    tally.Kept[m] += score >= 0.9 ? 1 : 0;
                    line += QStringLiteral(" %1").arg(score, 0, 'f', 2);
                }
                if (list)
                    std::printf("%s\n", qPrintable(line));
            }
        }
    }
    for (const char* kind : {"largest", "banner"}) {
        std::printf("\nRegion: %s (%s)\n", kind,
                    QString::fromLatin1(kind) == QLatin1String("largest")
                        ? "the largest of the aspect"
                        : "the banner's size unscaled, where the picture holds it");
        std::printf("| method | kept, half A | mean, half A | kept, half B | mean, half B |\n");
        std::printf("|---|---|---|---|---|\n");
        const TTally& a = tallies[QStringLiteral("%1 A").arg(QLatin1String(kind))];
        const TTally& b = tallies[QStringLiteral("%1 B").arg(QLatin1String(kind))];
        for (int m = 0; m < kMethodCount; ++m)
            std::printf("| %s | %d of %d | %.3f | %d of %d | %.3f |\n", kMethods[m], a.Kept[m],
                        a.Cases, a.Cases ? a.Sum[m] / a.Cases : 0.0, b.Kept[m], b.Cases,
                        b.Cases ? b.Sum[m] / b.Cases : 0.0);
    }
    std::printf("\nReduced decode against full decode: the place moves by at most %d cell(s)%s%s\n",
                worstMove, worstMoveCase.isEmpty() ? "" : ", the most in ",
                qPrintable(worstMoveCase));
    return 0;
}
