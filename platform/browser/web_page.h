#pragma once
// A page of the client's profile with what the embedded control did for its users: sign-in
// dialogs for servers and the connection server, a question on every certificate error, and new
// windows of the client for pages that ask for one; its script dialogs hold no window (PageDialogs).
#include "platform/browser/page_dialogs.h"

#include <QWebEnginePage>

namespace platform::browser {

class WebPage : public QWebEnginePage {
    Q_OBJECT
public:
    explicit WebPage(QObject *parent);

protected:
    QWebEnginePage *createWindow(WebWindowType type) override;
    void javaScriptAlert(const QUrl &origin, const QString &text) override { m_dialogs.alert(origin, text); }
    bool javaScriptConfirm(const QUrl &origin, const QString &text) override { return m_dialogs.confirm(origin, text); }
    bool javaScriptPrompt(const QUrl &origin, const QString &text, const QString &value, QString *result) override
    {
        *result = value;
        return m_dialogs.prompt(origin, text, *result);
    }

private:
    QWidget *window() const;

    PageDialogs m_dialogs{*this};
};

} // namespace platform::browser
