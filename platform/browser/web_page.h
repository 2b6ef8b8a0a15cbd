#pragma once
// A page of the client's profile with what the embedded control did for its users: sign-in
// dialogs for servers and the connection server, a question on every certificate error, and new
// windows of the client for pages that ask for one.
#include <QWebEnginePage>

namespace platform::browser {

class WebPage : public QWebEnginePage {
    Q_OBJECT
public:
    explicit WebPage(QObject *parent);

protected:
    QWebEnginePage *createWindow(WebWindowType type) override;

private:
    QWidget *window() const;
};

} // namespace platform::browser
