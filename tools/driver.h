#pragma once
// What the tools' C++ programs share: the clock their peers read, lines written out at once, the
// commands read from stdin and the main window's first expose. Qt alone, so that the bench's floor can use it beside
// the client's drivers.
#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QObject>
#include <QSocketNotifier>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <ctime>
#include <functional>
#include <unistd.h>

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

// Reads stdin's lines as they come and hands each one's words to `command`; "quit", or the end of
// stdin, ends the application's loop.
class Commands : public QObject {
public:
    explicit Commands(std::function<void(const QList<QByteArray> &words)> command)
        : m_command(std::move(command)), m_stdin(STDIN_FILENO, QSocketNotifier::Read)
    {
        connect(&m_stdin, &QSocketNotifier::activated, this, [this] { read(); });
    }

private:
    void read()
    {
        char chunk[4096];
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n <= 0) {
            m_stdin.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        m_pending.append(chunk, n);
        qsizetype end;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            const QList<QByteArray> words = m_pending.left(end).trimmed().split(' ');
            m_pending.remove(0, end + 1);
            if (words.value(0) == "quit")
                QCoreApplication::quit();
            else
                m_command(words);
        }
    }

    std::function<void(const QList<QByteArray> &)> m_command;
    QSocketNotifier m_stdin;
    QByteArray m_pending;
};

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
