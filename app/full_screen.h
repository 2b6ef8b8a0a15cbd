#pragma once
// The main window's place on the primary screen's work area, in its two layouts.
class QWidget;

// From this call on, `window` keeps its frame on the work area while it is maximized or aligned
// to fill the work area (by the full-screen toggle), and one fixed size in every layout. Called
// once, while the window is built and before its state is first set.
void keepOnWorkArea(QWidget &window);
