#pragma once
// A page's own full screen (element.requestFullscreen()): the page's view leaves its window for a
// window of its own that fills the screen, without the client's top panel and status bar, and a
// hint says for a few seconds how to leave it. Esc or the page's exitFullscreen() gives the page
// back to its view; the client's window is never touched, so it is exactly as it was.
#include <QPointer>
#include <QWidget>

class QLabel;
class QWebEngineFullScreenRequest;
class QWebEngineView;

namespace platform::browser {

class FullScreenView : public QWidget {
    Q_OBJECT
public:
    explicit FullScreenView(QWebEngineView &from);
    ~FullScreenView() override;

    // Answers a page's request to enter or leave full screen.
    static void answer(QWebEngineView &view, QWebEngineFullScreenRequest request);

    static QString hint(); // "Tam ekrandan çıkmak için Esc tuşuna basın"
    static constexpr int hintShownFor = 4000;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<QWebEngineView> m_from;
    QWebEngineView *m_view;
    QLabel *m_hint;
    bool m_pageLeft = false; // the page itself left full screen
};

} // namespace platform::browser
