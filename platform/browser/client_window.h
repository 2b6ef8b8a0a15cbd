#pragma once
// A window of the client for a page that asked for a new one (target="_blank", window.open). Its
// page is of the client's profile, so it shares the cookies and the proxy. It belongs to the window
// that opened it and is deleted when closed; its page a little later (web_profile.h).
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

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    WebView *m_view;
    WebPage *m_page; // the page shown, until the window closes (then retired: web_profile.h)
    bool m_retired = false;
};

} // namespace platform::browser
