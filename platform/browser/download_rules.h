#pragma once
// Where downloads and uploads start, and which downloads a page may start by itself.
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>

class QWebEnginePage;

namespace platform::browser {

// The name a download is offered under: the base name of what the site suggested, without folder
// parts, leading dots or blanks and control characters, at most `maxNameLength` characters;
// "indirilen_dosya" when nothing is left.
QString safeFileName(const QString &suggested);
constexpr int maxNameLength = 120;
// `name` in `folder`, or "name (2).ext", "name (3).ext", ... when a file of that name is there.
QString freeFileName(const QString &folder, const QString &name);
// The user's download folder (XDG), made when it is missing; the home folder when it cannot be.
QString downloadFolder();
// Where the upload chooser opens: the user's documents folder (XDG), or the home folder.
QString uploadFolder();

// A page's downloads: one a click (or key) of the user started goes on to the save dialog; one
// the page started by itself is asked about once per document ("Bu sayfa dosya indirmek
// istiyor"), and after that question every other such download of the document is stopped.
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
    // Whether this document's question was asked already: its downloads are stopped.
    bool stopped() const { return m_asked; }
    // Asks the question once; `url` is downloaded again when the user allows it.
    void ask(const QUrl &url, const QString &name);

    static QString question(const QString &site);

private:
    QWebEnginePage &m_page;
    QUrl m_document;
    QDateTime m_input;
    QUrl m_allowed;
    bool m_asked = false;
};

} // namespace platform::browser
