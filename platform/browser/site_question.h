#pragma once
// A question a site's request puts to the user in the page's window: what the site asks, in
// Turkish, a button that allows it, one that refuses it and, where the answer can be kept, a check
// box to remember it for that site. It holds no window and runs no event loop of its own: the
// client goes on, ÇIKIŞ and the close box end it while it is open. Its answer comes exactly once:
// a button, the close box (refused), end() (refused), or the question going with its window
// (refused).
#include <QDialog>

#include <functional>

class QCheckBox;

namespace platform::browser {

class SiteQuestion : public QDialog {
    Q_OBJECT
public:
    // `byUser` is false when the question ended unanswered (end(), its window gone): refused then.
    using Answer = std::function<void(bool allowed, bool remember, bool byUser)>;

    SiteQuestion(QWidget &window, const QString &text, const QString &allowCaption, const QString &refuseCaption,
                 bool canRemember, Answer answer);
    ~SiteQuestion() override;

    // Shows the question above its window, without holding either.
    void ask();
    // Answers the question as refused and closes it: its page went on to another document.
    void end();

    static QString allowCaption();  // "İzin ver"
    static QString refuseCaption(); // "Engelle"
    static QString rememberCaption();

protected:
    void done(int result) override;

private:
    void answer(bool allowed, bool byUser);

    QCheckBox *m_remember = nullptr;
    Answer m_answer;
};

} // namespace platform::browser
