#pragma once
// When the process that draws a page ends on its own (killed, out of memory, crashed), the engine
// leaves the view grey. The page then shows a short word of what happened instead; the next
// navigation starts a new process and loads as usual.
class QWebEnginePage;

namespace platform::browser {

void reportRendererEnd(QWebEnginePage *page);

} // namespace platform::browser
