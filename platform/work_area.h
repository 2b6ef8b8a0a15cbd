#pragma once
// A window's place on the primary screen's work area: the toolkit's "fill the work area" alignment
// and the maximized state, both with one fixed size.
class QWidget;

namespace platform {

// From this call on, `window` keeps its frame on the work area while it is maximized or aligned
// to fill the work area, and one fixed size in every layout. Called once, while the window is
// built and before its state is first set.
void keepOnWorkArea(QWidget &window);

// Aligns `window` to fill the work area, or ends that alignment; the maximized state keeps the
// frame there on its own.
void setFillsWorkArea(QWidget &window, bool fills);

} // namespace platform
