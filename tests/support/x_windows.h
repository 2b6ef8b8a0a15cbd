#pragma once
// Top-level X windows that a test makes to stand for the desktop's own (a taskbar, a start button),
// with a chosen WM_CLASS and title, and what the test reads back of any window: its map state, the
// size limits and allowed actions a window manager sees. Everything goes through a display
// connection of the test's own, synchronously, so a check sees every request made before it.
#include <QByteArray>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace x_windows {

using WindowId = unsigned long;

class FakeWindow {
public:
    enum TitleProperty { NetWmName, WmName };
    // A 200 x 30 window of WM_CLASS ("telvorix-test", className), titled in the one property
    // chosen (none when the title is empty); mapped at once unless `mapped` is false. A null class
    // gives a window without WM_CLASS, as a window manager's frame is; `parent` 0 is the root.
    explicit FakeWindow(const QByteArray &className, const QString &title = {}, TitleProperty in = NetWmName,
                        bool mapped = true, WindowId parent = 0);
    ~FakeWindow();
    FakeWindow(const FakeWindow &) = delete;
    FakeWindow &operator=(const FakeWindow &) = delete;

    WindowId id() const { return m_id; }
    bool isMapped() const;
    // As another program would show or hide it.
    void map() const;
    void unmap() const;

private:
    WindowId m_id = 0;
};

// Not IsUnmapped: mapped, whether or not a window manager's frame shows it yet.
bool isMapped(WindowId window);

// A window manager runs on the display (it has set _NET_SUPPORTING_WM_CHECK on the root).
bool windowManagerRunning();
// A window manager has put the window into a frame of its own.
bool isFramed(WindowId window);

// The window a window manager keeps this one above (WM_TRANSIENT_FOR); 0 when none is named.
WindowId transientFor(WindowId window);

// Asks the window to close as a window manager's close box does (WM_DELETE_WINDOW).
void askToClose(WindowId window);

// Asks the window manager to take the window out of the maximized state, as a pager or the window
// manager's own restore command does (a _NET_WM_STATE message to the root).
void askToRestore(WindowId window);

// The frame the window manager announces around the window (_NET_FRAME_EXTENTS); null when none.
std::optional<QMargins> frameExtents(WindowId window);

// The work area the window manager announces for the first desktop (_NET_WORKAREA on the root);
// invalid when none is announced.
QRect workArea();

// The names of the atoms in a window's ATOM-list property (_NET_WM_STATE, _NET_WM_ALLOWED_ACTIONS).
QStringList atomNames(WindowId window, const char *property);

// The Motif hints' functions and decorations (_MOTIF_WM_HINTS), each null when not given.
struct MotifHints {
    enum : long { FunctionMaximize = 1L << 4, DecorationMaximize = 1L << 6 };
    std::optional<long> functions;
    std::optional<long> decorations;
};
MotifHints motifHints(WindowId window);

struct SizeLimits {
    QSize minimum; // invalid when not given
    QSize maximum;
};
SizeLimits sizeLimits(WindowId window);

// Every client window of class `className` (a child of the root, or inside a window manager's
// frame), topmost first, with its title and its place on the root.
struct ClientWindow {
    WindowId id = 0;
    QString title;
    QRect geometry;
    bool viewable = false;
};
std::vector<ClientWindow> clientWindows(const QByteArray &className);

} // namespace x_windows
