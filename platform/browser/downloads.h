#pragma once
// Downloads, as the embedded control offered them: the user is asked where to save the file, and a
// small window shows the progress until the file is complete.
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QWebEngineDownloadRequest;

namespace platform::browser {

// Answers a download the engine asks about. It must decide before returning (a request left
// undecided is cancelled), so the save dialog runs here, as a question of the window the user is
// in (page_question.h): the client goes on answering while it is open, and that window's closing
// or the client's end cancels the download.
void askWhereToSave(QWebEngineDownloadRequest *download);

// The progress of one accepted download; "İptal" stops it, "Kapat" closes the window once it ended.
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
