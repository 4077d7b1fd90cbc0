#include "gui/support/BackgroundWork.h"

#include "gui/dialogs/SaveAllDialog.h"
#include "gui/support/Texts.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QPointer>
#include <QProgressDialog>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <memory>

namespace {

bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

// Holds back input to every object but the progress dialog while it lives.
class TInputHold : public QObject {
public:
    explicit TInputHold(const QProgressDialog* progress) : FProgress(progress)
    {
        qApp->installEventFilter(this);
    }
    ~TInputHold() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!IsUserInput(event->type()))
            return false;
        for (QObject* object = watched; object; object = object->parent())
            if (object == FProgress)
                return false;
        // A close held back is ignored, not swallowed, so that the window system is
        // told the window stays.
        if (event->type() == QEvent::Close)
            event->ignore();
        return true;
    }

private:
    const QProgressDialog* FProgress;
};

struct TOutcome {
    std::exception_ptr error;
};

} // namespace

bool RunInBackground(QWidget* parent, const QString& title, const QString& label,
                     std::function<void()> work)
{
    auto outcome = std::make_shared<TOutcome>();
    QFutureWatcher<void> watcher;
    QProgressDialog progress(label, kCancel, 0, 0, parent);
    progress.setWindowTitle(title);
    progress.setWindowModality(Qt::WindowModal);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumDuration(kBackgroundProgressDelayMs);
    FitProgressDialog(progress, label);
    TInputHold hold(&progress);

    QEventLoop loop;
    bool cancelled = false;
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    QObject::connect(&progress, &QProgressDialog::canceled, &loop, [&] {
        cancelled = true;
        loop.quit();
    });

    watcher.setFuture(QtConcurrent::run([outcome, work = std::move(work)] {
        try {
            work();
        } catch (...) {
            outcome->error = std::current_exception();
        }
    }));
    // Starts the clock of the delayed showing.
    progress.setValue(0);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    if (!watcher.isFinished())
        loop.exec();
    QApplication::restoreOverrideCursor();
    if (cancelled && !watcher.isFinished())
        return false;
    watcher.waitForFinished();
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    return true;
}
