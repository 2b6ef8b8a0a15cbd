/*
 * Drives a private X display by running command-line tools as child processes and reading what
 * they print. The constructor brings up Xvfb first and openbox second, since every later step
 * needs the display number that Xvfb reports. Queries, clicks, keystrokes and screen grabs then go
 * through run(), which sets that display in the tool's environment and blocks until the tool ends.
 * Window ids are looked up and polled rather than cached, so callers hold ids that can outlive
 * their windows.
 */
#include "desktop.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QThread>

namespace {
// Takes the first integer after `name` and a colon or equals sign: "Width: 640" gives 640. A
// missing field gives 0, the same as a real zero. `name` goes into the pattern unescaped, so it
// must hold no regular expression characters.
int field(const QByteArray &text, const char *name)
{
    const QRegularExpression re(QStringLiteral("%1[:=]\\s*(-?\\d+)").arg(QString::fromLatin1(name)));
    const auto match = re.match(QString::fromUtf8(text));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}
} // namespace

Desktop::Desktop(QSize screen)
{
    // Xvfb picks a free display itself and writes its number on the standard output.
    m_xvfb.start(QStringLiteral("Xvfb"),
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                  QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()), QStringLiteral("-nolisten"),
                  QStringLiteral("tcp")});
    QByteArray number;
    const QDeadlineTimer deadline(10000);
    // The number can arrive in pieces, so only the newline marks it as complete: "99\n" becomes
    // ":99". An Xvfb that exits early ends the wait at once.
    while (!number.contains('\n') && !deadline.hasExpired() && m_xvfb.state() != QProcess::NotRunning) {
        m_xvfb.waitForReadyRead(100);
        number += m_xvfb.readAllStandardOutput();
    }
    if (!number.contains('\n'))
        qFatal("Desktop: Xvfb does not start (is xvfb installed?)");
    m_display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());

    // environment() reads m_display, so this has to follow its assignment.
    m_openbox.setProcessEnvironment(environment());
    m_openbox.setStandardOutputFile(QProcess::nullDevice());
    m_openbox.setStandardErrorFile(QProcess::nullDevice());
    m_openbox.start(QStringLiteral("openbox"), {});
    if (!m_openbox.waitForStarted(5000))
        qFatal("Desktop: openbox does not start");
    // openbox owns the window-manager selection once it manages the screen.
    const QDeadlineTimer managed(10000);
    while (!managed.hasExpired()
           && !run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                   .contains("window id"))
        QThread::msleep(50);
}

Desktop::~Desktop()
{
    // openbox is a client of the display, so it goes before the server it is connected to.
    stopProcess(m_openbox);
    stopProcess(m_xvfb);
}

QProcessEnvironment Desktop::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.remove(QStringLiteral("XAUTHORITY"));
    // Toolkits that prefer Wayland would otherwise open their windows in the user's session
    // instead of on this display.
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

QByteArray Desktop::run(const QString &program, const QStringList &arguments, int timeoutMs) const
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(program, arguments);
    // waitForFinished is also false for a program that cannot be started, so a tool that is not
    // installed ends here too. The exit code is not looked at; callers judge by the output.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        qFatal("Desktop: %s did not end in time", qPrintable(program));
    }
    return process.readAllStandardOutput();
}

QList<Desktop::WindowId> Desktop::windows(const QString &namePattern) const
{
    QList<WindowId> found;
    const QByteArray out = run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                           QStringLiteral("--name"), namePattern});
    for (const QByteArray &line : out.split('\n'))
        if (!line.trimmed().isEmpty())
            found << line.trimmed().toULongLong();
    return found;
}

QString Desktop::name(WindowId window) const
{
    return QString::fromUtf8(run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), QString::number(window)}))
        .trimmed();
}

QRect Desktop::geometry(WindowId window) const
{
    const QByteArray info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
    // With no output to parse, as for a window that has gone, this is an empty rectangle at 0, 0,
    // which a minimum-size check in waitForWindow turns down.
    return QRect(field(info, "Absolute upper-left X"), field(info, "Absolute upper-left Y"), field(info, "Width"),
                 field(info, "Height"));
}

QRect Desktop::frame(WindowId window) const
{
    // The frame is the ancestor whose parent is the root window.
    static const QRegularExpression parentLine(QStringLiteral("Parent window id: (0x[0-9a-f]+)([^\n]*)"));
    QString id = QString::number(window);
    // Climbs one parent per round and stops below the root; a window that was never reparented is
    // its own frame. The id starts out decimal and turns hexadecimal after the first step;
    // xwininfo takes both.
    for (int depth = 0; depth < 8; ++depth) {
        const auto parent = parentLine.match(
            QString::fromUtf8(run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id, QStringLiteral("-tree")})));
        if (!parent.hasMatch() || parent.captured(2).contains(QStringLiteral("the root window")))
            break;
        id = parent.captured(1);
    }
    const QByteArray info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    return QRect(field(info, "Absolute upper-left X"), field(info, "Absolute upper-left Y"), field(info, "Width"),
                 field(info, "Height"));
}

Desktop::WindowId Desktop::waitForWindow(const QString &namePattern, const std::function<bool(WindowId)> &accept,
                                         int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    // The test comes before the deadline, so even a timeout of 0 looks once. An empty `accept`
    // takes the first match.
    do {
        for (WindowId window : windows(namePattern))
            if (!accept || accept(window))
                return window;
        QThread::msleep(100);
    } while (!deadline.hasExpired());
    return 0;
}

bool Desktop::waitUntilGone(WindowId window, int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    do {
        bool present = false;
        // The pattern matches any non-empty name, and windows() lists visible windows only, so a
        // window that is merely unmapped counts as gone.
        for (WindowId w : windows(QStringLiteral(".")))
            present = present || w == window;
        if (!present)
            return true;
        QThread::msleep(100);
    } while (!deadline.hasExpired());
    return false;
}

void Desktop::click(WindowId window, QPoint at) const
{
    // The position is read afresh for each click, so a moved window is still hit: client area at
    // 100, 50 and point 57, 44 give 157, 94. The click lands on whatever is topmost there.
    const QPoint onScreen = geometry(window).topLeft() + at;
    clickScreen(onScreen);
}

void Desktop::clickScreen(QPoint at) const
{
    run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                                    QStringLiteral("click"), QStringLiteral("1")});
}

void Desktop::clickCloseBox(WindowId window) const
{
    const QRect f = frame(window);
    // QRect::right() is left + width - 1: a frame at 100, 50 that is 402 wide has its right edge
    // at 501, so the click goes to 490, 62.
    clickScreen(QPoint(f.right() - 11, f.top() + 12));
}

void Desktop::activate(WindowId window) const
{
    // --sync waits for the activation to take effect; type() and key() name no window, and keys
    // sent earlier could reach another one.
    run(QStringLiteral("xdotool"),
        {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window)});
}

void Desktop::type(const QString &text) const
{
    run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
}

void Desktop::key(const QString &keys) const
{
    run(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
}

QByteArray Desktop::grab(const QRect &area) const
{
    // Depth 8 gives three bytes per pixel, and "rgb:-" sends them to the standard output that
    // run() returns.
    return run(QStringLiteral("import"),
               {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
                QStringLiteral("%1x%2+%3+%4").arg(area.width()).arg(area.height()).arg(area.x()).arg(area.y()),
                QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("rgb:-")});
}

quint32 Desktop::pixel(QPoint at) const
{
    const QByteArray rgb = grab(QRect(at, QSize(1, 1)));
    // No colour can equal this value, as a colour leaves the top byte zero.
    if (rgb.size() < 3)
        return 0xFFFFFFFF;
    // The quint8 casts keep a signed char from spreading its sign bit over the other channels;
    // bytes 12 34 56 (hex) give 0x123456.
    return (quint32(quint8(rgb[0])) << 16) | (quint32(quint8(rgb[1])) << 8) | quint32(quint8(rgb[2]));
}

void Desktop::screenshot(const QString &file) const
{
    run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file});
}

void stopProcess(QProcess &process, int graceMs)
{
    // Makes the call harmless for a process that never started or has already ended.
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(graceMs)) {
        process.kill();
        process.waitForFinished(3000);
    }
}
