#include "gui/dialogs/PlaceDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// As far as a frame's place can go; the frame model keeps it within its range.
constexpr int kPlaceLimit = 1'000'000'000;

QSpinBox* NewBox(QWidget* parent, const char* name, const char* accessibleName, int minimum,
                 int value)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setAccessibleName(QLatin1String(accessibleName));
    box->setRange(minimum, kPlaceLimit);
    box->setValue(value);
    box->setAccelerated(true);
    return box;
}

int Rounded(double value)
{
    return int(std::clamp(std::lround(value), 1L, long(kPlaceLimit)));
}

} // namespace

TPlaceDialog::TPlaceDialog(const QRect& framePictureRect, QSize banner, QWidget* parent)
    : QDialog(parent), FBanner(banner), FFrameSize(framePictureRect.size())
{
    setObjectName(QStringLiteral("PlaceDialog"));
    setWindowTitle(tr("選択枠の位置"));
    auto* form = new QFormLayout(this);
    XBox = NewBox(this, "XBox", "Frame left edge", -kPlaceLimit, framePictureRect.x());
    YBox = NewBox(this, "YBox", "Frame top edge", -kPlaceLimit, framePictureRect.y());
    form->addRow(tr("X"), XBox);
    form->addRow(tr("Y"), YBox);
    if (!banner.isEmpty()) {
        WidthBox = NewBox(this, "WidthBox", "Region width", 1, framePictureRect.width());
        HeightBox = NewBox(this, "HeightBox", "Region height", 1, framePictureRect.height());
        form->addRow(tr("幅"), WidthBox);
        form->addRow(tr("高さ"), HeightBox);
        // Either side takes the other along by the banner's aspect.
        auto following = std::make_shared<bool>(false);
        const auto follow = [following](QSpinBox* other, double value) {
            if (*following)
                return;
            const QScopedValueRollback guard(*following, true);
            other->setValue(Rounded(value));
        };
        connect(WidthBox, &QSpinBox::valueChanged, this, [this, follow](int width) {
            follow(HeightBox, double(width) * FBanner.height() / FBanner.width());
        });
        connect(HeightBox, &QSpinBox::valueChanged, this, [this, follow](int height) {
            follow(WidthBox, double(height) * FBanner.width() / FBanner.height());
        });
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("PlaceButtons"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    XBox->selectAll();
}

QRect TPlaceDialog::FramePictureRect() const
{
    const QSize size = WidthBox ? QSize(WidthBox->value(), HeightBox->value()) : FFrameSize;
    return QRect(QPoint(XBox->value(), YBox->value()), size);
}

#include "moc_PlaceDialog.cpp"
