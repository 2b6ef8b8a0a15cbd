#pragma once
// What the tools' C++ programs share: the clock their peers read, lines written out at once and the
// main window's first expose. Qt alone, so that the bench's floor can use it beside the client's
// drivers.
#include <QByteArray>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <ctime>
#include <functional>

namespace driver {

// CLOCK_MONOTONIC in nanoseconds: the bench and the soak's peers read it too, so every side's events
// fall on one time line.
inline long long monotonicNs()
{
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

// One line to stdout, unbuffered, so that a reader at the pipe's other end can time it.
inline void say(const QByteArray &line)
{
    std::fprintf(stdout, "%s\n", line.constData());
    std::fflush(stdout);
}

// The line with the time it was said.
inline void sayTimed(const QByteArray &line)
{
    say(line + ' ' + QByteArray::number(monotonicNs()));
}

// Sees every event of the application it is installed on and runs `exposed` once, at the window's
// first expose.
class FirstExpose : public QObject {
public:
    FirstExpose(const QWidget &window, std::function<void()> exposed) : m_window(window), m_exposed(std::move(exposed))
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && !m_seen && watched == m_window.windowHandle()
            && m_window.windowHandle()->isExposed()) {
            m_seen = true;
            m_exposed();
        }
        return false;
    }

    bool seen() const { return m_seen; }

private:
    const QWidget &m_window;
    std::function<void()> m_exposed;
    bool m_seen = false;
};

} // namespace driver
