/*
 * Prints a view's page to a printer or a PDF file, with a dialog in front when called through
 * printPage(). Both ways meet in printOn(), which starts the print and returns; the end arrives as
 * a signal that clears the running mark and calls the callback. The running print and the open
 * dialog are noted as properties on the view itself, so this state lasts as long as the view.
 */
#include "platform/browser/questions/printing.h"

#include "platform/browser/questions/question.h"

#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace platform::browser {
namespace {

const char *printingProperty = "telvorixPrinting";
const char *dialogProperty = "telvorixPrintDialog";

} // namespace

void printOn(QWebEngineView &view, std::unique_ptr<QPrinter> printer, std::function<void(bool)> done)
{
    // The two finished signals do not say which print ended, so a second print must not start
    // before the mark is cleared.
    if (view.property(printingProperty).toBool()) {
        if (done)
            done(false);
        return;
    }
    view.setProperty(printingProperty, true);
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty()) {
        // A PDF file is the engine's own, with its text and links, not pictures of its pages.
        QWebEnginePage *page = view.page();
        // The handler must disconnect itself, but its connection exists only after connect()
        // returns. The shared holder is captured empty and filled by the assignment; without the
        // disconnect, later prints would call this callback again.
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(page, &QWebEnginePage::pdfPrintingFinished, &view,
                                       [&view, done, connection](const QString &, bool success) {
                                           QObject::disconnect(*connection);
                                           view.setProperty(printingProperty, false);
                                           if (done)
                                               done(success);
                                       });
        // Only the printer's file name, layout and ranges are used, so the printer may go when
        // this function returns.
        page->printToPdf(printer->outputFileName(), printer->pageLayout(), printer->pageRanges());
        return;
    }
    // view.print() returns before the printing is done and needs the printer until then, so
    // ownership passes to the handler, which deletes it.
    QPrinter *printing = printer.release();
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(&view, &QWebEngineView::printFinished, &view,
                                   [&view, printing, done, connection](bool success) {
                                       QObject::disconnect(*connection);
                                       view.setProperty(printingProperty, false);
                                       delete printing;
                                       if (done)
                                           done(success);
                                   });
    view.print(printing);
}

void printPage(QWebEngineView &view)
{
    // A second request while the dialog is open brings that dialog to the front.
    if (auto *open = view.property(dialogProperty).value<QObject *>()) {
        static_cast<QWidget *>(open)->raise();
        static_cast<QWidget *>(open)->activateWindow();
        return;
    }
    // The callback type needs a copyable callable, which a captured unique_ptr would prevent; the
    // shared wrapper can be copied and still lets the printer be moved out to printOn().
    auto printer = std::make_shared<std::unique_ptr<QPrinter>>(std::make_unique<QPrinter>(QPrinter::HighResolution));
    auto *dialog = new QPrintDialog(printer->get());
    dialog->setObjectName(QStringLiteral("printDialog"));
    dialog->setWindowTitle(QStringLiteral("Yazdır"));
    view.setProperty(dialogProperty, QVariant::fromValue<QObject *>(dialog));
    QPointer<QWebEngineView> printed(&view);
    // Clears the noted pointer with the dialog, or the next printPage() would use a destroyed
    // object.
    QObject::connect(dialog, &QObject::destroyed, &view, [printed] {
        if (printed)
            printed->setProperty(dialogProperty, QVariant());
    });
    Question::ask(
        dialog, view.page(),
        [printed, printer](int result, bool byUser) {
            // An end that was not the user's prints nothing, nor does a view that has gone while
            // the dialog was open.
            if (byUser && result == QDialog::Accepted && printed && *printer)
                printOn(*printed, std::move(*printer));
        },
        view.window());
}

} // namespace platform::browser
