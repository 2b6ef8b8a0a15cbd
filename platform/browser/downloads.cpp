#include "platform/browser/downloads.h"

#include "platform/application.h"
#include "platform/browser/download_rules.h"
#include "platform/browser/page_question.h"
#include "platform/browser/web_page.h"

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
#include <QWebEnginePage>

namespace platform::browser {

void askWhereToSave(QWebEngineDownloadRequest *download)
{
    if (download->state() != QWebEngineDownloadRequest::DownloadRequested)
        return;
    // The question belongs to the window the user is in, not to the download's page: the engine's
    // page() of a download reads through a null pointer when the document that asked for it went
    // before the engine asked the client (navigated away, its renderer ended), as a page's storm of
    // downloads makes common. The page's own rule below still asks for it once, before any question.
    QWidget *owner = QApplication::activeWindow();
    // With no page of the client left (it is ending), there is nobody to ask.
    if (WebPage::alive() == 0) {
        download->cancel();
        return;
    }
    const QString name = safeFileName(download->suggestedFileName());
    // A download that comes after its page is gone was no click of the user's.
    if (!download->page()) {
        download->cancel();
        return;
    }
    if (auto *page = qobject_cast<WebPage *>(download->page())) {
        PageDownloads &rules = page->downloads();
        if (!rules.takeUserStart(download->url())) {
            // Started by the page alone: asked once, downloaded again if the user allows it.
            download->cancel();
            if (!rules.stopped())
                rules.ask(download->url(), name);
            return;
        }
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
