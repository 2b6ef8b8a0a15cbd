/*
 * Replaces a page whose render process ended abnormally with a fixed Turkish notice, through one
 * signal connection made per page.
 */
#include "platform/browser/view/renderer_end.h"

#include <QTimer>
#include <QWebEnginePage>

namespace platform::browser {
namespace {

const QString endedPage = QStringLiteral(
    "<!DOCTYPE html><html lang='tr'><head><meta charset='utf-8'><title>Sayfa kapandı</title></head>"
    "<body style='font-family:sans-serif;margin:2em'><h2>Sayfa kapandı</h2>"
    "<p>Bu sayfayı gösteren işlem beklenmedik biçimde sona erdi (bellek yetmemiş ya da işlem durdurulmuş "
    "olabilir).</p><p>Sayfayı yeniden açmak için komutu tekrar seçiniz.</p></body></html>");

} // namespace

void reportRendererEnd(QWebEnginePage *page)
{
    // The page is both the sender and the context object, so the connection ends with it, and a
    // page deleted before the zero timer fires gets no setHtml call.
    QObject::connect(page, &QWebEnginePage::renderProcessTerminated, page,
                     [page](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                         if (status == QWebEnginePage::NormalTerminationStatus)
                             return;
                         // Loaded from the event loop, not inside the engine's report of the end.
                         QTimer::singleShot(0, page, [page] { page->setHtml(endedPage); });
                     });
}

} // namespace platform::browser
