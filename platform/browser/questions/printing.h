#pragma once
// Printing a page: Qt's print dialog, in Turkish (the machine's CUPS printers, or a PDF file), then
// the page as the engine lays it out for print. window.print(), Ctrl+P in the page and the page's
// context menu come here. The dialog is a question of the page (question.h); one print of a view runs
// at a time.
#include <functional>
#include <memory>

class QPrinter;
class QWebEngineView;

namespace platform::browser {

// Shows the print dialog for `view`'s page, above its window, and prints what the user chose.
void printPage(QWebEngineView &view);

// Prints `view`'s page on `printer` as it stands, without a dialog; `done` hears whether it
// printed. A print of the same view still running makes this one fail at once.
void printOn(QWebEngineView &view, std::unique_ptr<QPrinter> printer, std::function<void(bool)> done = {});

} // namespace platform::browser
