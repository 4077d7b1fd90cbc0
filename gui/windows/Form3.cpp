#include "gui/windows/Form3.h"

#include "gui/dialogs/Prompts.h"
#include "gui/support/Commands.h"
#include "gui/support/Texts.h"
#include "gui/support/WindowPlacement.h"
#include "gui/views/ImageView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

TForm3::TForm3(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(kDisplayCaption);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Image1 = new TImageView(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    layout->addWidget(Image1);
    // Designed below the main window's usual place, so that a first showing does not
    // cover its tool bar; the stored bounds replace this at start.
    setGeometry(40, 480, 759, 282);
    AddCommand(
        this, {}, [this] { CopyToClipboard(); }, QKeySequence::keyBindings(QKeySequence::Copy));
}

TForm3::~TForm3() = default;

void TForm3::ShowBanner(const TBanner& banner)
{
    Image1->SetPicture(banner);
    const QSize room = LargestClientSize(this);
    const double scale = banner.IsEmpty() ? 1.0
                                          : std::min({1.0, double(room.width()) / banner.Width(),
                                                      double(room.height()) / banner.Height()});
    Image1->SetScale(scale);
    setWindowTitle(scale < 1.0 ? kDisplayCaption + tr(" - 縮小表示 %1%").arg(int(scale * 100))
                               : kDisplayCaption);
    // Resizing a top-level window goes through the window system, so a size that is
    // already right is left alone: a grid of equal banners would otherwise pay for it at
    // every banner.
    const QSize client(std::max(1, int(banner.Width() * scale)),
                       std::max(1, int(banner.Height() * scale)));
    if (size() != client) {
        resize(client);
        KeepWindowOnScreen(this);
    }
    if (FBeside && !isVisible()) {
        PlaceWindowBeside(this, FBeside);
        FBeside = nullptr;
    }
}

void TForm3::showEvent(QShowEvent* event)
{
    // Before the window is mapped, so that the window system stacks it with its owner
    // from the start. (A Qt parent would do the same, but the owner does not own it.)
    QWindow* window = windowHandle();
    QWindow* owner = FOwner ? FOwner->windowHandle() : nullptr;
    if (window && owner && window->transientParent() != owner)
        window->setTransientParent(owner);
    QWidget::showEvent(event);
}

void TForm3::CopyToClipboard()
{
    const TBanner shown = Image1->Picture();
    if (shown.IsEmpty()) {
        ShowPlainMessage(kNothingToCopyMessage);
        return;
    }
    QGuiApplication::clipboard()->setImage(shown.ToImage());
}

#include "moc_Form3.cpp"
