#include "platform/startup/freed_memory.h"

#include <QCoreApplication>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {
namespace {

// Long enough for the engine's own clean-up after a load to have run.
constexpr int settleMs = 500;

void release()
{
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

} // namespace

void releaseFreedMemorySoon()
{
    static QTimer *timer = nullptr;
    if (!timer) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        timer->setInterval(settleMs);
        QObject::connect(timer, &QTimer::timeout, timer, &release);
    }
    timer->start();
}

} // namespace platform
