#include "gui/toolbar/Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>
#include <cmath>

namespace {

const QColor kInk(40, 60, 90);
const QColor kAccent(30, 120, 210);
const QColor kPaper(250, 250, 245);
const QColor kWarn(200, 50, 40);

void Arrow(QPainter& p, bool right)
{
    QPainterPath path;
    if (right) {
        path.moveTo(5, 3);
        path.lineTo(12, 8);
        path.lineTo(5, 13);
    } else {
        path.moveTo(11, 3);
        path.lineTo(4, 8);
        path.lineTo(11, 13);
    }
    path.closeSubpath();
    p.setPen(QPen(kInk, 1));
    p.setBrush(kAccent);
    p.drawPath(path);
}

void Picture(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawRect(r);
    QPainterPath hill;
    hill.moveTo(r.left() + 1, r.bottom() - 1);
    hill.lineTo(r.left() + r.width() * 0.4, r.top() + r.height() * 0.45);
    hill.lineTo(r.left() + r.width() * 0.65, r.top() + r.height() * 0.7);
    hill.lineTo(r.right() - 1, r.top() + r.height() * 0.35);
    hill.lineTo(r.right() - 1, r.bottom() - 1);
    hill.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 160, 90));
    p.drawPath(hill);
}

void Scissors(QPainter& p)
{
    p.setPen(QPen(kInk, 1.4));
    p.drawLine(QPointF(4, 2), QPointF(10.5, 11));
    p.drawLine(QPointF(12, 2), QPointF(5.5, 11));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kWarn, 1.4));
    p.drawEllipse(QPointF(4.5, 12.5), 2.2, 2.2);
    p.drawEllipse(QPointF(11.5, 12.5), 2.2, 2.2);
}

void Draw(QPainter& p, int index)
{
    switch (index) {
    case 0: // previous (preview window)
    case 17:
        Arrow(p, false);
        break;
    case 1: // next (preview window)
    case 16:
        Arrow(p, true);
        break;
    case 2: // stacked banners
        for (int i = 0; i < 3; ++i) {
            p.setPen(QPen(kInk, 1));
            p.setBrush(i == 2 ? kAccent : kPaper);
            p.drawRect(QRectF(2.5, 2.5 + i * 4, 11, 3));
        }
        break;
    case 10: { // open: a folder
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(240, 200, 90));
        QPainterPath folder;
        folder.moveTo(1.5, 4.5);
        folder.lineTo(6, 4.5);
        folder.lineTo(7.5, 6);
        folder.lineTo(14.5, 6);
        folder.lineTo(14.5, 13.5);
        folder.lineTo(1.5, 13.5);
        folder.closeSubpath();
        p.drawPath(folder);
        break;
    }
    case 11: // cut and store: scissors over a tray
        Scissors(p);
        p.setPen(QPen(kAccent, 2));
        p.drawLine(QPointF(13, 1), QPointF(13, 7));
        p.drawLine(QPointF(10, 4), QPointF(16, 4));
        break;
    case 12: // cut
        Scissors(p);
        break;
    case 13: // grid
        p.setPen(QPen(kInk, 1));
        p.setBrush(kPaper);
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.drawLine(QPointF(6, 2.5), QPointF(6, 13.5));
        p.drawLine(QPointF(10.5, 2.5), QPointF(10.5, 13.5));
        p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
        break;
    case 14: // about
        p.setPen(Qt::NoPen);
        p.setBrush(kAccent);
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 7, 2, 5));
        p.drawEllipse(QRectF(6.8, 3.5, 2.4, 2.4));
        break;
    case 15: // save: a floppy disk
        p.setPen(QPen(kInk, 1));
        p.setBrush(kAccent);
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(kPaper);
        p.drawRect(QRectF(4, 1.5, 8, 5));
        p.drawRect(QRectF(3.5, 9, 9, 5.5));
        break;
    case 22: // save all: a stack of floppy disks
        for (int i = 0; i < 2; ++i) {
            const qreal o = i == 0 ? 0 : 4;
            p.setPen(QPen(kInk, 1));
            p.setBrush(i == 0 ? kPaper : kAccent);
            p.drawRect(QRectF(0.5 + o, 0.5 + o, 11, 11));
            p.setBrush(kPaper);
            p.drawRect(QRectF(2.5 + o, 0.5 + o, 6, 3.5));
            p.drawRect(QRectF(2.5 + o, 6.5 + o, 7, 5));
        }
        break;
    case 18: // show the banner window
        p.setPen(QPen(kInk, 1));
        p.setBrush(kAccent);
        p.drawRect(QRectF(1.5, 2.5, 13, 3));
        Picture(p, QRectF(1.5, 5.5, 13, 8));
        break;
    case 19: { // frame colour: a dashed frame with handles
        p.setPen(QPen(kWarn, 1, Qt::SolidLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(3.5, 3.5, 9, 9));
        p.setPen(Qt::NoPen);
        p.setBrush(kWarn);
        for (QPointF c :
             {QPointF(3.5, 3.5), QPointF(12.5, 3.5), QPointF(3.5, 12.5), QPointF(12.5, 12.5)})
            p.drawRect(QRectF(c.x() - 2, c.y() - 2, 4, 4));
        break;
    }
    case 20: // clear: a cross over a picture
        Picture(p, QRectF(1.5, 3.5, 11, 9));
        p.setPen(QPen(kWarn, 2));
        p.drawLine(QPointF(9, 8), QPointF(15, 14));
        p.drawLine(QPointF(15, 8), QPointF(9, 14));
        break;
    case 21: { // random: a die
        p.setPen(QPen(kInk, 1));
        p.setBrush(kPaper);
        p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        for (QPointF c : {QPointF(5, 5), QPointF(8, 8), QPointF(11, 11)})
            p.drawEllipse(c, 1.4, 1.4);
        break;
    }
    case 30: // overview: the whole picture with the view's rectangle on it
        Picture(p, QRectF(1.5, 2.5, 13, 11));
        p.setPen(QPen(kWarn, 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(6, 5, 6, 4.5));
        break;
    case 31: { // find the frame: a frame with handles under a magnifier
        p.setPen(QPen(kWarn, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(1.5, 1.5, 8, 6));
        p.setPen(Qt::NoPen);
        p.setBrush(kWarn);
        for (QPointF c :
             {QPointF(1.5, 1.5), QPointF(9.5, 1.5), QPointF(1.5, 7.5), QPointF(9.5, 7.5)})
            p.drawRect(QRectF(c.x() - 1.5, c.y() - 1.5, 3, 3));
        p.setPen(QPen(kInk, 1.4));
        p.setBrush(QColor(255, 255, 255, 160));
        p.drawEllipse(QPointF(9, 9), 3.5, 3.5);
        p.setPen(QPen(kInk, 2.2));
        p.drawLine(QPointF(11.6, 11.6), QPointF(15, 15));
        break;
    }
    case 32: { // follow the orientation tag: a portrait picture with a turning arrow
        Picture(p, QRectF(7.5, 1.5, 7, 13));
        p.setPen(QPen(kAccent, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(1.5, 4.5, 8, 8), 90 * 16, 180 * 16);
        QPainterPath head;
        head.moveTo(4.5, 2);
        head.lineTo(7.5, 4.5);
        head.lineTo(4.5, 7);
        head.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(kAccent);
        p.drawPath(head);
        break;
    }
    case 33: { // cut reduced: a large dashed frame, an arrow and a small solid frame
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kInk, 1, Qt::DashLine));
        p.drawRect(QRectF(1.5, 1.5, 13, 9));
        p.setPen(QPen(kWarn, 1.4));
        p.drawRect(QRectF(8.5, 10.5, 6, 4));
        p.setPen(QPen(kAccent, 1.4));
        p.drawLine(QPointF(4, 4), QPointF(8, 9));
        p.drawLine(QPointF(8, 9), QPointF(8, 6.5));
        p.drawLine(QPointF(8, 9), QPointF(5.5, 9));
        break;
    }
    case 34: { // suggested place: a frame over a picture, drawn to a star
        Picture(p, QRectF(1.5, 2.5, 13, 11));
        p.setPen(QPen(kWarn, 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(3.5, 4.5, 9, 7));
        QPainterPath star;
        for (int i = 0; i < 10; ++i) {
            const qreal radius = i % 2 == 0 ? 4.2 : 1.8;
            const qreal angle = (i * 36 - 90) * 3.14159265358979 / 180;
            const QPointF point(8 + radius * std::cos(angle), 8 + radius * std::sin(angle));
            if (i == 0)
                star.moveTo(point);
            else
                star.lineTo(point);
        }
        star.closeSubpath();
        p.setPen(QPen(kInk, 0.6));
        p.setBrush(QColor(250, 200, 40));
        p.drawPath(star);
        break;
    }
    case 35: { // attention map: a picture with a warm patch where it is most interesting
        Picture(p, QRectF(1.5, 2.5, 13, 11));
        QRadialGradient heat(QPointF(10, 7), 5);
        heat.setColorAt(0, QColor(255, 40, 0, 230));
        heat.setColorAt(1, QColor(255, 200, 0, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(heat);
        p.drawEllipse(QPointF(10, 7), 5, 5);
        break;
    }
    default:
        Picture(p, QRectF(1.5, 2.5, 13, 11));
        break;
    }
}

QPixmap Render(int index, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 16.0, size / 16.0);
    Draw(p, index);
    return pixmap;
}

} // namespace

QIcon ToolIcon(int index)
{
    QIcon icon;
    for (int size : {16, 24, 32})
        icon.addPixmap(Render(index, size));
    return icon;
}
