#pragma once
// What a window manager is told before it maximizes a window the user may not resize. The window
// managers of X11 (openbox, icewm and others) maximize only a window whose size limits let them
// resize it and whose Motif hints offer the maximize function; Windows maximizes a window of fixed
// size within its limits, and there neither call is needed.
class QWindow;

namespace platform {

// A window manager runs that keeps the maximized state (on X11: the one named by the root's
// _NET_SUPPORTING_WM_CHECK, with both _NET_WM_STATE_MAXIMIZED_* among its _NET_SUPPORTED).
// False with no window manager and off X11.
bool windowManagerMaximizes();

// Offers the window manager the maximize function of the window's Motif hints, or withdraws it.
// The decorations stay as the toolkit set them from the window's flags: no maximize box is asked
// for. Nothing off X11, or where the hints offer every function anyway.
void offerMaximize(const QWindow &window, bool offered);

} // namespace platform
