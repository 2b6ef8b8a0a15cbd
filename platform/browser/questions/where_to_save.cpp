#include "platform/browser/questions/where_to_save.h"

#include "platform/browser/questions/download_names.h"
#include "platform/browser/questions/download_progress.h"
#include "platform/browser/questions/page_downloads.h"
#include "platform/browser/questions/question.h"
#include "platform/browser/view/web_page.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QWebEngineDownloadRequest>

namespace platform::browser {

namespace {

// The page whose user started the download at `url`: one whose view had the user's click or key
// for it within a browser's span, or where the client or the user allowed it. One a page started by
// itself is asked about once, by the page of that site (downloaded again if allowed), and goes no
// further; with no page of the client left, or none of its site, nobody is asked.
WebPage *startedByTheUser(const QUrl &url, const QString &name)
{
    const QList<WebPage *> pages = WebPage::all();
    for (WebPage *page : pages) {
        if (page->downloads().takeUserStart(url))
            return page;
    }
    for (WebPage *page : pages) {
        if (page->url().host() != url.host() || page->url().scheme() != url.scheme())
            continue;
        if (!page->downloads().stopped())
            page->downloads().ask(url, name);
        break;
    }
    return nullptr;
}

} // namespace

void askWhereToSave(QWebEngineDownloadRequest *download)
{
    if (download->state() != QWebEngineDownloadRequest::DownloadRequested)
        return;
    // The question belongs to the window the user is in and to the page the user started it from,
    // found among the client's pages, never through the engine's page() of the download: that reads
    // through a null pointer when the document that asked for it went before the engine asked the
    // client (its window closed, navigated away, its renderer ended), as a page's storm of
    // downloads makes common.
    QWidget *owner = QApplication::activeWindow();
    const QString name = safeFileName(download->suggestedFileName());
    WebPage *page = startedByTheUser(download->url(), name);
    if (!page) {
        download->cancel();
        return;
    }
    QFileDialog dialog(nullptr, QStringLiteral("Farklı Kaydet"));
    dialog.setObjectName(QStringLiteral("downloadSaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Never the working folder, never a folder the site named: the base name in the user's folder.
    const QString folder = downloadFolder();
    dialog.setDirectory(folder);
    dialog.selectFile(QDir(folder).filePath(freeFileName(folder, name)));
    if (Question::wait(dialog, page, owner) != QDialog::Accepted || dialog.selectedFiles().isEmpty()
        || download->state() != QWebEngineDownloadRequest::DownloadRequested) {
        download->cancel();
        return;
    }
    const QFileInfo target(dialog.selectedFiles().constFirst());
    download->setDownloadDirectory(target.absolutePath());
    download->setDownloadFileName(target.fileName());
    download->accept();
    auto *progress = new DownloadProgress(download, owner);
    progress->show();
}

} // namespace platform::browser
