#pragma once
// A page's downloads: one a click (or key) of the user started goes on to the save dialog; one the
// page started by itself is asked about once ("Bu sayfa dosya indirmek istiyor"), a question of the
// page (question.h), and after that question every other such download is stopped until the page
// shows a document of another origin.
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>

class QWebEnginePage;

namespace platform::browser {

class AskingPolicy;

class PageDownloads : public QObject {
    Q_OBJECT
public:
    explicit PageDownloads(QWebEnginePage &page);

    // The user pressed a button or a key in the page's view.
    void userInput();
    // The download at `url`, once, is the user's: the client's own navigation there, or one the
    // user allowed in the question.
    void allowOnce(const QUrl &url) { m_allowed = url; }
    // Takes the user's last input for one download: true when the download at `url` follows it
    // within the span a browser gives a click, or the user allowed it in the question.
    bool takeUserStart(const QUrl &url);
    // Whether the question was asked already: the page's own downloads are stopped.
    bool stopped() const;
    // Asks the question once; `url` is downloaded again when the user allows it.
    void ask(const QUrl &url, const QString &name);

    static QString question(const QString &site);

private:
    QWebEnginePage &m_page;
    AskingPolicy &m_policy;
    QDateTime m_input;
    QUrl m_allowed;
};

} // namespace platform::browser
