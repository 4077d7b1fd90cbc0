#include "gui/windows/Form2.h"

#include "controls/Saturated.h"
#include "controls/SpinEdit.h"
#include "core/BannerStore.h"
#include "core/StackedView.h"
#include "gui/support/Commands.h"
#include "gui/support/ErrorDisplay.h"
#include "gui/toolbar/Icons.h"
#include "gui/toolbar/ToolBar.h"
#include "gui/toolbar/ToolButton.h"
#include "gui/views/ImageView.h"
#include "gui/views/ScrollBox.h"

#include <QAction>
#include <QLayout>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// A page of the page control whose one child fills it.
QWidget* AddPage(QTabWidget* pages, const char* name, QWidget* content)
{
    auto* page = new QWidget(pages);
    page->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    content->setParent(page);
    layout->addWidget(content);
    pages->addTab(page, QString::fromLatin1(name));
    return page;
}

} // namespace

TForm2::TForm2(const TBannerStore& banners, QWidget* parent) : QWidget(parent), FBanners(banners)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Form2"));
    CreateControls();
    // Qt widgets are double-buffered already; the stacked picture starts empty.
    FStackBitmap = QImage();
    ConnectHandlers();
}

TForm2::~TForm2()
{
    FStackBitmap = QImage();
}

void TForm2::CreateControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBar1 = NewToolBar(this);
    layout->addWidget(ToolBar1);

    // The commands have no hints.
    ToolButton1 = AddToolButton(ToolBar1, "ToolButton1", -1, 0,
                                AddCommand(this, {}, [this] { ToolButton1Click(ToolButton1); }));
    SpinEdit1 = AddSpinEdit(ToolBar1, "SpinEdit1", TDigits{2}, 1, 1, 99);
    ToolButton2 = AddToolButton(ToolBar1, "ToolButton2", 1, 1,
                                AddCommand(this, {}, [this] { ToolButton1Click(ToolButton2); }));
    ToolBar1->addSeparator()->setObjectName(QStringLiteral("ToolButton3"));
    ToolButton4 = AddToolButton(ToolBar1, "ToolButton4", 0, 2,
                                AddCommand(this, {}, [this] { ToolButton4Click(); }));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setDocumentMode(true); // flat tabs
    layout->addWidget(PageControl1, 1);

    Image1 = new TImageView;
    Image1->setObjectName(QStringLiteral("Image1"));
    TabSheet1 = AddPage(PageControl1, "TabSheet1", Image1);

    ScrollBox1 = new TScrollBox;
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    TabSheet2 = AddPage(PageControl1, "TabSheet2", ScrollBox1);
    Image2 = new TImageView(ScrollBox1->Client());
    Image2->setObjectName(QStringLiteral("Image2"));
    PageControl1->setCurrentIndex(0);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(19);
    layout->addWidget(StatusBar1);

    resize(650, 394);
    ScrollBox1->SetFillWidget(Image2);
}

void TForm2::ConnectHandlers()
{
    // The tool bar's commands are connected where they are made (CreateControls).
    connect(SpinEdit1, &TSpinEdit::OnChange, this, GuardedSlot([this] { SpinEdit1Change(); }));
}

void TForm2::SpinEdit1Change()
{
    // No guard: a number beyond the store raises the list's index error, and Image1
    // keeps what it showed.
    Image1->SetPicture(FBanners.At(SaturatedAdd(SpinEdit1->Value(), -1)));
}

void TForm2::ToolButton1Click(QObject* Sender)
{
    const auto* button = qobject_cast<const TToolButton*>(Sender);
    const int step = button ? button->Tag() : 0;
    // The box clamps to 1..99; its change event shows the banner when the number changes.
    SpinEdit1->SetValue(SaturatedAdd(SpinEdit1->Value(), step));
}

void TForm2::ToolButton4Click()
{
    BuildStackedView();
}

void TForm2::BuildStackedView()
{
    const TBannerStore& banners = FBanners;
    // The picture is built first, so that a failure leaves the ranges and the view as they were.
    const QSize size = StackedSize(banners);
    QImage stack = ::BuildStackedView(FStackBitmap, banners);
    ScrollBox1->SetVertRange(size.height());
    ScrollBox1->SetHorzRange(size.width());
    FStackBitmap = std::move(stack);
    Image2->SetPicture(TBanner(FStackBitmap, FStackBitmap.rect()));
}

#include "moc_Form2.cpp"
