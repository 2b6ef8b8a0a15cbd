#include "platform/browser/downloads.h"

#include "platform/browser/download_rules.h"
#include "platform/browser/page_question.h"
#include "platform/browser/view/web_page.h"
#include "platform/startup/application.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>

namespace platform::browser {

namespace {

// Whether the download at `url` is the user's: one a page's view had the user's click or key for
// within a browser's span, or one the client or the user allowed. One a page started by itself is
// asked about once, by the page of that site (downloaded again if allowed), and goes no further;
// with no page of the client left, or none of its site, nobody is asked.
bool startedByTheUser(const QUrl &url, const QString &name)
{
    const QList<WebPage *> pages = WebPage::all();
    for (WebPage *page : pages) {
        if (page->downloads().takeUserStart(url))
            return true;
    }
    for (WebPage *page : pages) {
        if (page->url().host() != url.host() || page->url().scheme() != url.scheme())
            continue;
        if (!page->downloads().stopped())
            page->downloads().ask(url, name);
        break;
    }
    return false;
}

} // namespace

void askWhereToSave(QWebEngineDownloadRequest *download)
{
    if (download->state() != QWebEngineDownloadRequest::DownloadRequested)
        return;
    // The question belongs to the window the user is in, and the download's page is found among the
    // client's pages, never through the engine's page() of the download: that reads through a null
    // pointer when the document that asked for it went before the engine asked the client (its
    // window closed, navigated away, its renderer ended), as a page's storm of downloads makes common.
    QWidget *owner = QApplication::activeWindow();
    const QString name = safeFileName(download->suggestedFileName());
    if (!startedByTheUser(download->url(), name)) {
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
    if (askNow(dialog, owner) != QDialog::Accepted || dialog.selectedFiles().isEmpty()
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

DownloadProgress::DownloadProgress(QWebEngineDownloadRequest *download, QWidget *parent)
    : QWidget(parent, Qt::Window), m_download(download)
{
    setObjectName(QStringLiteral("downloadProgress"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(applicationTitle());
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QDir::toNativeSeparators(QDir(download->downloadDirectory()).filePath(download->downloadFileName())), this));
    m_status = new QLabel(this);
    layout->addWidget(m_status);
    m_bar = new QProgressBar(this);
    layout->addWidget(m_bar);
    m_button = new QPushButton(this);
    layout->addWidget(m_button, 0, Qt::AlignRight);
    resize(420, sizeHint().height());

    connect(m_button, &QPushButton::clicked, this, [this] {
        if (m_download && !m_download->isFinished())
            m_download->cancel();
        else
            close();
    });
    connect(download, &QWebEngineDownloadRequest::receivedBytesChanged, this, &DownloadProgress::update);
    connect(download, &QWebEngineDownloadRequest::totalBytesChanged, this, &DownloadProgress::update);
    connect(download, &QWebEngineDownloadRequest::stateChanged, this, &DownloadProgress::update);
    connect(download, &QObject::destroyed, this, [this] { m_download = nullptr; });
    update();
}

void DownloadProgress::update()
{
    if (!m_download)
        return;
    const qint64 received = m_download->receivedBytes();
    const qint64 total = m_download->totalBytes();
    const QLocale locale(QLocale::Turkish);
    switch (m_download->state()) {
    case QWebEngineDownloadRequest::DownloadCompleted:
        m_bar->setRange(0, 100);
        m_bar->setValue(100);
        m_status->setText(QStringLiteral("İndirme tamamlandı: %1").arg(locale.formattedDataSize(received)));
        m_button->setText(QStringLiteral("Kapat"));
        return;
    case QWebEngineDownloadRequest::DownloadCancelled:
        m_status->setText(QStringLiteral("İndirme iptal edildi."));
        m_button->setText(QStringLiteral("Kapat"));
        return;
    case QWebEngineDownloadRequest::DownloadInterrupted:
        m_status->setText(QStringLiteral("İndirme kesildi: %1").arg(m_download->interruptReasonString()));
        m_button->setText(QStringLiteral("Kapat"));
        return;
    default:
        break;
    }
    if (total > 0) {
        m_bar->setRange(0, 100);
        m_bar->setValue(int(received * 100 / total));
        m_status->setText(QStringLiteral("İndiriliyor: %1 / %2")
                              .arg(locale.formattedDataSize(received), locale.formattedDataSize(total)));
    } else {
        m_bar->setRange(0, 0);
        m_status->setText(QStringLiteral("İndiriliyor: %1").arg(locale.formattedDataSize(received)));
    }
    m_button->setText(QStringLiteral("İptal"));
}

} // namespace platform::browser
