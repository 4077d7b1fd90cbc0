#include "ImageShot.h"

#include "ImageView.h"

#include <QVBoxLayout>
#include <algorithm>

TForm3* Form3 = nullptr;

TForm3::TForm3(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    Form3 = this;
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("画像表示"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Image1 = new TImageView(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    layout->addWidget(Image1);
    // Designed below the main window's usual place, so that a first showing does not
    // cover its tool bar; the stored bounds replace this at start.
    setGeometry(40, 480, 759, 282);
}

TForm3::~TForm3()
{
    if (Form3 == this)
        Form3 = nullptr;
}

void TForm3::SetClientWidth(int width)
{
    resize(std::max(1, width), height());
}

void TForm3::SetClientHeight(int height)
{
    resize(width(), std::max(1, height));
}
