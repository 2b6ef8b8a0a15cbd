#pragma once
// The keys and mouse buttons a view answers as a browser does while it has the keyboard focus:
// F5 and Ctrl+R reload, Shift+F5 and Ctrl+Shift+R reload without the cache, Esc stops a load
// (and otherwise reaches the page), Alt+Left and Alt+Right and the mouse's back and forward
// buttons go back and forward, Ctrl+F opens the find bar, Ctrl + / Ctrl − / Ctrl 0 and Ctrl+wheel
// zoom. Ctrl+N (Alt not held) is swallowed, as the embedded control swallowed it.
class QEvent;
class QWebEngineView;

namespace platform::browser {

// Answers `event`, met by a widget inside `view`; true when it was the browser's and is used up,
// so neither the page nor a shortcut of the window sees it.
bool answerBrowserInput(QWebEngineView &view, QEvent *event);

} // namespace platform::browser
