#pragma once
// The progress of one accepted download, in a small window until the file is complete; "İptal"
// stops it, "Kapat" closes the window once it ended.
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QWebEngineDownloadRequest;

namespace platform::browser {

class DownloadProgress : public QWidget {
    Q_OBJECT
public:
    DownloadProgress(QWebEngineDownloadRequest *download, QWidget *parent);

    QProgressBar *bar() const { return m_bar; }
    QLabel *status() const { return m_status; }
    QPushButton *button() const { return m_button; }

private:
    void update();

    QWebEngineDownloadRequest *m_download;
    QLabel *m_status;
    QProgressBar *m_bar;
    QPushButton *m_button;
};

} // namespace platform::browser
