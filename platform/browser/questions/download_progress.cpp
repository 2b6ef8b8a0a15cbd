/*
 * Shows one download in a window of its own and follows it through the request's signals. Changes
 * of the received bytes, the total and the state all lead to update(), which sets the bar, the
 * text and the button's caption anew from the request, so no progress is kept here. The request
 * belongs to someone else: when it is destroyed only the pointer is cleared, and the window stays
 * open with what it last showed.
 */
#include "platform/browser/questions/download_progress.h"

#include "platform/startup/application.h"

#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>

namespace platform::browser {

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

    // The click goes by the request's state, not by the caption. Cancelling leaves the window
    // open, and the state change then brings update() to show the end; a request already destroyed
    // counts as ended, so the click closes.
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
    // Fills the window once by hand, since whatever the request signalled before these connections
    // was not heard.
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
    // The bar keeps its last value here and on an interruption, so the user still sees how far the
    // download came.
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
    // The total may be unknown, and this test also keeps the division from a zero. With 512 of
    // 2048 bytes received the bar shows 25; the division rounds down, so 100 needs every byte.
    if (total > 0) {
        m_bar->setRange(0, 100);
        m_bar->setValue(int(received * 100 / total));
        m_status->setText(QStringLiteral("İndiriliyor: %1 / %2")
                              .arg(locale.formattedDataSize(received), locale.formattedDataSize(total)));
    } else {
        // An empty range turns the bar into a busy indicator without a percentage. Once a total is
        // known, the branch above sets 0 to 100 again.
        m_bar->setRange(0, 0);
        m_status->setText(QStringLiteral("İndiriliyor: %1").arg(locale.formattedDataSize(received)));
    }
    m_button->setText(QStringLiteral("İptal"));
}

} // namespace platform::browser
