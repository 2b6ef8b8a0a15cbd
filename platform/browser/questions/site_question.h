#pragma once
// A question a site's request puts to the user, a question of its page (question.h): what the site
// asks, in Turkish, a button that allows it, one that refuses it and, where the answer can be kept,
// a check box to remember it for that site. Return refuses, as does the close box.
#include <QDialog>

#include <functional>

class QCheckBox;
class QWebEnginePage;

namespace platform::browser {

class SiteQuestion : public QDialog {
    Q_OBJECT
public:
    // `byUser` is false when the question ended unanswered: refused then, and nothing remembered.
    using Answer = std::function<void(bool allowed, bool remember, bool byUser)>;

    // Asks `page`'s question over its window and returns it, or null (nothing asked) when the page
    // has no window on the screen.
    static SiteQuestion *ask(QWebEnginePage &page, const QString &text, const QString &allowCaption,
                             const QString &refuseCaption, bool canRemember, Answer answer);
    // Ends an open question unanswered: what it asked was withdrawn.
    void withdraw();

    static QString allowCaption();  // "İzin ver"
    static QString refuseCaption(); // "Engelle"
    static QString rememberCaption();

private:
    SiteQuestion(const QString &text, const QString &allowCaption, const QString &refuseCaption, bool canRemember);

    QCheckBox *m_remember = nullptr;
};

} // namespace platform::browser
