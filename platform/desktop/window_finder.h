#pragma once
// The desktop's own top-level windows (its taskbar and start button), found by window class and
// title, and shown or hidden. On X11 the class is the class part of WM_CLASS and the title is
// _NET_WM_NAME or else WM_NAME; on other window systems (Wayland, offscreen) nothing is ever found.
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace platform {

// A top-level window of the desktop; 0 is none, what a search that found nothing gives.
using WindowHandle = std::uint64_t;

enum class ShowCommand {
    Hide = 0, // unmap
    Show = 5, // map, in its current size and place
};

class WindowFinder {
public:
    virtual ~WindowFinder() = default;
    // The topmost top-level window of class `className` whose title, when one is given, is `title`.
    virtual WindowHandle findWindow(const QString &className,
                                    const std::optional<QString> &title = std::nullopt) const = 0;
    // Does nothing for 0.
    virtual void showWindow(WindowHandle window, ShowCommand command) const = 0;
};

// The finder of the window system the application runs on, chosen at its first use. Call it only
// while the application object exists.
const WindowFinder &windowFinder();

// The two implementations; the X11 one is null when the application has no Xlib display.
std::unique_ptr<WindowFinder> makeX11WindowFinder();
std::unique_ptr<WindowFinder> makeNullWindowFinder();

} // namespace platform
