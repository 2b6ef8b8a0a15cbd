#pragma once
// The window manager's frame around a top-level window in the screen's own pixels. The toolkit's
// frame margins are in scaled pixels, rounded: at scale 2 a one-pixel border reads as 0 or 1.
#include <QMargins>
#include <optional>

class QWindow;

namespace platform {

// The frame the window manager announces for `window` (on X11 its _NET_FRAME_EXTENTS); none when
// it announces none or the window system has no such notion.
std::optional<QMargins> nativeFrameExtents(const QWindow &window);

} // namespace platform
