#pragma once
// A page of the client's profile with what the embedded control did for its users: sign-in
// dialogs for servers and the connection server, a question on every certificate error, the files
// to upload, and new windows of the client for pages that ask for one. Each of its questions is one
// of the page (questions/question.h). What the page asks for gets an answer: permissions (PagePermissions),
// links to other programs (ExternalLinks), the downloads it starts by itself (PageDownloads),
// printing and full screen; each of those is made at the page's first such request.
#include "platform/browser/questions/page_dialogs.h"
#include "platform/browser/questions/sign_in_questions.h"

#include <QWebEnginePage>

namespace platform::browser {

class ExternalLinks;
class PageDownloads;
class PagePermissions;

class WebPage : public QWebEnginePage {
    Q_OBJECT
public:
    explicit WebPage(QObject *parent);
    ~WebPage() override;

    // The pages of the client there are now.
    static const QList<WebPage *> &all();

    PageDownloads &downloads();

protected:
    QWebEnginePage *createWindow(WebWindowType type) override;
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList &oldFiles,
                            const QStringList &acceptedMimeTypes) override;
    void javaScriptAlert(const QUrl &origin, const QString &text) override { m_dialogs.alert(origin, text); }
    bool javaScriptConfirm(const QUrl &origin, const QString &text) override { return m_dialogs.confirm(origin, text); }
    bool javaScriptPrompt(const QUrl &origin, const QString &text, const QString &value, QString *result) override
    {
        *result = value;
        return m_dialogs.prompt(origin, text, *result);
    }

private:
    PagePermissions &permissions();

    PageDialogs m_dialogs{*this};
    PagePermissions *m_permissions = nullptr;
    ExternalLinks *m_externalLinks = nullptr;
    PageDownloads *m_downloads = nullptr;
    SignInQuestions m_signIns{*this};
};

} // namespace platform::browser
