#pragma once
// The find bar of a view, at the bottom of its page: a text box, the previous and next match, the
// place of the current match among all ("1/2"), and a close button. Made at the view's first
// Ctrl+F. Enter goes to the next match, Shift+Enter to the previous one; Esc or the close button
// ends the search and gives the page the focus back.
#include <QFrame>

class QLabel;
class QLineEdit;
class QWebEngineFindTextResult;
class QWebEngineView;

namespace platform::browser {

class FindBar : public QFrame {
    Q_OBJECT
public:
    // Opens `view`'s find bar with the focus in its text box.
    static void open(QWebEngineView &view);

private:
    explicit FindBar(QWebEngineView &view);
    void find(bool backward);
    void found(const QWebEngineFindTextResult &result);
    void close();
    void place();
    bool eventFilter(QObject *watched, QEvent *event) override;

    QWebEngineView &m_view;
    QLineEdit *m_text;
    QLabel *m_count;
};

} // namespace platform::browser
