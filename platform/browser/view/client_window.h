#pragma once
// A window of the client for a page that asked for a new one (target="_blank", window.open). Its
// page is of the client's profile, so it shares the cookies and the proxy. It belongs to the window
// that opened it and is deleted when closed.
#include <QWidget>

namespace platform::browser {

class WebPage;
class WebView;

class ClientWindow : public QWidget {
    Q_OBJECT
public:
    explicit ClientWindow(QWidget *opener);
    WebView *view() const { return m_view; }
    WebPage *page() const;

private:
    WebView *m_view;
};

} // namespace platform::browser
