// The read of a new game's picture, off the window's thread.
#include "NextPictureRead.h"

#include "HeldInput.h"
#include "Pending.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

#include <chrono>
#include <utility>

namespace surabe {

// A read that takes longer than this goes on while the window answers; one that takes longer than
// half a second shows how far it has come.
constexpr std::chrono::milliseconds kQuickRead{40};

std::optional<BoardPictureCache::Read> NextPictureRead::Take(const QString &path, BoardPictureCache::Read read)
{
    auto watch = std::make_shared<ReadWatch>();
    Pending<BoardPictureCache::Read> pending([reader = reader_, path, read = std::move(read), watch]() mutable {
        reader(path, read, watch.get());
        return std::move(read);
    });
    // Most pictures are in at once: the window waits for them as for any other short work.
    if (std::optional<BoardPictureCache::Read> quick = pending.By(std::chrono::steady_clock::now() + kQuickRead))
        return quick;
    watch_ = watch;
    // Until it ends the player's moves and menus wait, as for a modal window; but the close
    // button, which a modal window would hold back, ends the read and the program.
    const HeldInput held(window_);
    QEventLoop loop;
    // The read's end wakes the window at once; the poll follows the bar and the close.
    pending.WakeOnAnswer([&loop] { QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection); });
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (watch->stop)
            loop.quit();
    });
    poll.start();
    // A short read shows nothing: the window goes on painting.
    QTimer::singleShot(500, &loop, &QEventLoop::quit);
    loop.exec();
    if (!pending.SoFar() && !watch->stop) {
        // A long one shows how far it has come, and may be cancelled.
        QProgressDialog progress(QStringLiteral("画像を読み込んでいます…"), QStringLiteral("キャンセル"), 0, 1000, window_);
        progress.setObjectName(QStringLiteral("PictureReading"));
        progress.setWindowTitle(QStringLiteral("画像の読み込み"));
        progress.setWindowModality(Qt::NonModal);
        progress.setAutoClose(false);
        progress.setAutoReset(false);
        progress.setMinimumDuration(0);
        QObject::connect(&progress, &QProgressDialog::canceled, &loop, [&] { watch->stop = true; });
        QObject::connect(&poll, &QTimer::timeout, &progress, [&] { progress.setValue(watch->Permille()); });
        progress.show();
        progress_ = &progress;
        loop.exec();
        progress_ = nullptr;
    }
    pending.WakeOnAnswer({}); // before the loop it would wake is gone
    watch_.reset();
    if (watch->stop)
        return std::nullopt;
    return pending.SoFar();
}

void NextPictureRead::Stop()
{
    if (watch_)
        watch_->stop = true;
    if (progress_)
        progress_->hide();
}

} // namespace surabe
