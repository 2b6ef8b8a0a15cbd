#pragma once
// A desktop of one's own for a test that drives the real executable: an Xvfb display (1280 × 1024 unless
// told otherwise) with Debian's openbox as its window manager, so windows get title bars and close
// boxes, and the tools a person's hands and eyes stand in for: xdotool to find windows, click and
// type, ImageMagick's import to see the screen. Everything it starts ends with it.
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class Desktop {
public:
    using WindowId = qulonglong;

    explicit Desktop(QSize screen = {1280, 1024});
    ~Desktop();
    Desktop(const Desktop &) = delete;
    Desktop &operator=(const Desktop &) = delete;

    QString display() const { return m_display; }
    // The test's environment, with this display and no other X authority.
    QProcessEnvironment environment() const;

    // Mapped windows whose name matches the regular expression.
    QList<WindowId> windows(const QString &namePattern) const;
    QString name(WindowId window) const;
    // The window's client area, in screen coordinates.
    QRect geometry(WindowId window) const;
    // The window manager's frame around the window (title bar and borders included).
    QRect frame(WindowId window) const;
    // Waits until a mapped window with a matching name satisfies `accept`; 0 when none did in time.
    WindowId waitForWindow(const QString &namePattern, const std::function<bool(WindowId)> &accept,
                           int timeoutMs) const;
    bool waitUntilGone(WindowId window, int timeoutMs) const;

    // A left click at a point of the window's client area, as the designed positions give it.
    void click(WindowId window, QPoint at) const;
    void clickScreen(QPoint at) const;
    // The close box of the window's title bar (openbox's default layout: at the right end).
    void clickCloseBox(WindowId window) const;
    // Raises the window and gives it the keyboard focus, as a click on its title bar would.
    void activate(WindowId window) const;
    void type(const QString &text) const;
    void key(const QString &keys) const;

    // The screen's pixels in an area, as raw RGB bytes.
    QByteArray grab(const QRect &area) const;
    // The colour of one pixel, 0xRRGGBB.
    quint32 pixel(QPoint at) const;
    void screenshot(const QString &file) const;

    // Runs a tool on this display and returns its standard output; fails the test's process when the
    // tool does not end in time.
    QByteArray run(const QString &program, const QStringList &arguments, int timeoutMs = 15000) const;

private:
    QProcess m_xvfb;
    QProcess m_openbox;
    QString m_display;
};

// Ends a process that still runs: asked to end, then given `graceMs` before it is killed.
void stopProcess(QProcess &process, int graceMs = 3000);

// A whole file's bytes; none when it cannot be read (a file not written yet, a process gone).
inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
