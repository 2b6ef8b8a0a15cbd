#pragma once
// How far a page has gone asking one kind of question: how many it asked while it shows documents
// of one origin, and whether the user stopped it from asking more. Both start again when it shows a
// document of another origin. Every kind a page can ask again and again keeps its count here.
#include <QObject>
#include <QString>

class QUrl;
class QWebEnginePage;

namespace platform::browser {

class AskingPolicy : public QObject {
    Q_OBJECT
public:
    explicit AskingPolicy(QWebEnginePage &page);

    int asked() const { return m_asked; }
    bool stopped() const { return m_stopped; }
    // One more question is being asked.
    void asking() { ++m_asked; }
    // The user stopped the page from asking more.
    void stop() { m_stopped = true; }

private:
    QString m_origin; // of the document whose questions are counted
    int m_asked = 0;
    bool m_stopped = false;
};

} // namespace platform::browser
