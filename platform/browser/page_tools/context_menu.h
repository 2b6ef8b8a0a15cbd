#pragma once
// The context menu of a view: the engine's standard menu for what was clicked (page, link, image,
// field, selection), in Turkish whatever the locale, since the engine brings no Turkish texts of
// its own. The entries for developers (view source, inspect) appear only with TELVORIX_DEBUG set.
// The menu is made when it is asked for and deleted when it closes.
#include <functional>

class QMenu;
class QPoint;
class QWebEngineView;

namespace platform::browser {

// The menu for the view's last context-menu request, as it is shown (for tests: not yet shown).
QMenu *makeContextMenu(QWebEngineView &view);
void showContextMenu(QWebEngineView &view, const QPoint &globalPos);

// What the menu's "Yazdır" entry, after "Yeniden yükle", runs: the page's printing (questions/printing.h)
// unless another is given; while none is, the entry is hidden.
using PrintCommand = std::function<void(QWebEngineView &)>;
void setPrintCommand(PrintCommand print);

} // namespace platform::browser
