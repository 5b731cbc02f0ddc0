// The readers that work given to Pending is done by.
#include "Pending.h"

#include <QThreadPool>

namespace surabe {

void StartAside(std::function<void()> work)
{
    // No reader ever ends while the program runs: a thread's end is where Windows builds have
    // been seen to crash, with the dialog that started it gone or going. The pool is never
    // deleted, as that would wait for work stuck on a volume that never answers. Its bound is
    // far above the drives a machine has, were every one of them silent and asked twice over.
    static QThreadPool *const readers = [] {
        auto *pool = new QThreadPool;
        pool->setExpiryTimeout(-1);
        pool->setMaxThreadCount(64);
        return pool;
    }();
    readers->start(std::move(work));
}

} // namespace surabe
