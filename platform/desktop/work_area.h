#pragma once
// A window's place on the primary screen's work area: the toolkit's "fill the work area" alignment
// with one fixed size, and the maximized state as the window manager keeps it.
class QWidget;

namespace platform {

// From this call on, `window` keeps its frame on the work area while it is aligned to fill the
// work area, with one fixed size, and is maximized by the window manager while it is maximized
// (where none maximizes: placed on the work area with one fixed size too). Called once, while the
// window is built and before its state is first set.
void keepOnWorkArea(QWidget &window);

// Aligns `window` to fill the work area, or ends that alignment. Ended, the window keeps its bounds
// and a window manager that maximizes may resize and maximize it: the toggle ends the alignment
// before it asks for the maximized state.
void setFillsWorkArea(QWidget &window, bool fills);

} // namespace platform
