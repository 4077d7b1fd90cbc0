#include "gui/views/StatusLine.h"

#include "core/ZoomSteps.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>

namespace {

const QChar kTimes(0x00D7);

QLabel* NewField(QStatusBar* bar, const char* name)
{
    auto* label = new QLabel(bar);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setContentsMargins(4, 0, 4, 0);
    return label;
}

} // namespace

TStatusLine::TStatusLine(QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    FPicture = NewField(this, "PictureField");
    FFrame = NewField(this, "FrameField");
    FCount = NewField(this, "CountField");
    FZoom = NewField(this, "ZoomField");
    FSavedSize = NewField(this, "SavedSizeField");
    // The picture's name may be long: it gives way first, and a passing message covers it.
    addWidget(FPicture, 1);
    addPermanentWidget(FSavedSize);
    addPermanentWidget(FFrame);
    addPermanentWidget(FCount);
    addPermanentWidget(FZoom);
    FFrame->setCursor(Qt::PointingHandCursor);
    FFrame->setToolTip(tr("クリックして位置を入力"));
    FFrame->installEventFilter(this);
    SetPicture({}, {});
    SetFrame(0, 0, 0, 0);
    SetBannerCount(0);
    SetZoom(1.0);
}

void TStatusLine::SetPicture(const QString& fileName, QSize size)
{
    if (fileName.isEmpty()) {
        FPicture->setText(tr("画像なし"));
        FPicture->setToolTip({});
        return;
    }
    FPicture->setText(QStringLiteral("%1  %2 %3 %4")
                          .arg(QFileInfo(fileName).fileName())
                          .arg(size.width())
                          .arg(kTimes)
                          .arg(size.height()));
    FPicture->setToolTip(QDir::toNativeSeparators(fileName));
}

void TStatusLine::SetFrame(qint64 left, qint64 top, int width, int height)
{
    FFrame->setText(
        tr("位置 (%1, %2)  サイズ %3 %4 %5").arg(left).arg(top).arg(width).arg(kTimes).arg(height));
}

void TStatusLine::SetScaledFrame(qint64 left, qint64 top, QSize region, QSize banner)
{
    const QString scale =
        region.width() > 0 ? PercentText(double(banner.width()) / region.width()) : QString();
    FFrame->setText(tr("位置 (%1, %2)  %3 %4 %5 → %6 %7 %8, %9")
                        .arg(left)
                        .arg(top)
                        .arg(region.width())
                        .arg(kTimes)
                        .arg(region.height())
                        .arg(banner.width())
                        .arg(kTimes)
                        .arg(banner.height())
                        .arg(scale));
}

void TStatusLine::SetZoom(double zoom)
{
    FZoom->setText(PercentText(zoom));
}

void TStatusLine::SetBannerCount(int count)
{
    FCount->setText(tr("登録画像 %1").arg(count));
}

void TStatusLine::ShowSaved(const QString& path)
{
    showMessage(tr("保存しました: ") + QDir::toNativeSeparators(path), MessageTimeout);
}

void TStatusLine::SetSavedSize(qint64 bytes, int quality)
{
    const QString size = QLocale::c().toString(double(bytes) / 1000, 'f', 1);
    FSavedSize->setText(quality > 0 ? tr("%1 KB (品質 %2)").arg(size).arg(quality)
                                    : QStringLiteral("%1 KB").arg(size));
    FSavedSize->setToolTip(tr("保存したときのファイルサイズ"));
}

void TStatusLine::SetSavedSizeMeasuring()
{
    FSavedSize->setText(tr("計測中…"));
    FSavedSize->setToolTip(tr("保存したときのファイルサイズ"));
}

void TStatusLine::SetSavedSizeFailed(const QString& reason)
{
    FSavedSize->setText(tr("保存できません"));
    FSavedSize->setToolTip(reason);
}

void TStatusLine::ClearSavedSize()
{
    FSavedSize->clear();
    FSavedSize->setToolTip({});
}

QString TStatusLine::SavedSizeText() const
{
    return FSavedSize->text();
}

bool TStatusLine::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FFrame && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        FFrame->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        emit FramePlaceClicked();
        return true;
    }
    return QStatusBar::eventFilter(watched, event);
}

QString TStatusLine::PictureText() const
{
    return FPicture->text();
}

QString TStatusLine::FrameText() const
{
    return FFrame->text();
}

QString TStatusLine::ZoomText() const
{
    return FZoom->text();
}

QString TStatusLine::CountText() const
{
    return FCount->text();
}

#include "moc_StatusLine.cpp"
