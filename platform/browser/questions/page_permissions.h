#pragma once
// A page's permission requests (notifications, microphone, camera, screen, location, pointer lock)
// always get an answer: the one the user gave that site before, or a question of the page
// (question.h) that names the site and what it asks. A question that ends unanswered, or is
// withdrawn by the engine, answers "refused"; so is a request of a page that has no window on the
// screen.
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QWebEnginePage>

namespace platform::browser {

class SiteQuestion;

class PagePermissions : public QObject {
    Q_OBJECT
public:
    explicit PagePermissions(QWebEnginePage &page);

    void request(const QUrl &origin, QWebEnginePage::Feature feature);
    void withdrawn(const QUrl &origin, QWebEnginePage::Feature feature);

    // The question's text for `feature` asked by `site`, and the name its answer is kept under.
    static QString question(const QString &site, QWebEnginePage::Feature feature);
    static QString answerName(QWebEnginePage::Feature feature);

private:
    QWebEnginePage &m_page;
    QHash<QString, QPointer<SiteQuestion>> m_open; // "site feature" -> its question
};

} // namespace platform::browser
