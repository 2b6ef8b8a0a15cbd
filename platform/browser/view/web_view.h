#pragma once
// A view of a WebPage. While it has the focus it answers a browser's keys (browser_keys.h); Ctrl+N
// (Alt not held) is swallowed, as the embedded control swallowed it, so neither the page nor a
// shortcut of the window sees it. Its context menu is the Turkish one of context_menu.h, and each
// page takes its host's remembered zoom (zoom.h). The colour dialog the engine opens for a page's
// colour field is one of the page's questions (questions/question.h).
#include <QPointer>
#include <QWebEngineView>

class QColorDialog;

namespace platform::browser {

class WebPage;

class WebView : public QWebEngineView {
    Q_OBJECT
public:
    explicit WebView(QWidget *parent);
    WebPage *webPage() const { return m_page; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void askColour(QColorDialog &dialog);

    WebPage *m_page;
    QPointer<QColorDialog> m_colour; // the colour field's dialog open now
};

} // namespace platform::browser
