#include "platform/browser/view/web_page.h"

#include "platform/browser/certificate_check.h"
#include "platform/browser/credentials_dialog.h"
#include "platform/browser/download_rules.h"
#include "platform/browser/external_links.h"
#include "platform/browser/network/web_profile.h"
#include "platform/browser/page_question.h"
#include "platform/browser/permissions.h"
#include "platform/browser/view/client_window.h"
#include "platform/browser/view/renderer_end.h"

#include <QAuthenticator>
#include <QFileDialog>
#include <QWebEngineCertificateError>

namespace platform::browser {
namespace {
QList<WebPage *> &livePages()
{
    static QList<WebPage *> pages;
    return pages;
}
} // namespace

WebPage::WebPage(QObject *parent) : QWebEnginePage(webProfile(), parent)
{
    livePages().append(this);
    connect(this, &QWebEnginePage::authenticationRequired, &m_signIns, &SignInQuestions::askForServer);
    connect(this, &QWebEnginePage::proxyAuthenticationRequired, &m_signIns,
            [this](const QUrl &, QAuthenticator *authenticator, const QString &proxyHost) {
                m_signIns.askForProxy(proxyHost, authenticator);
            });
    connect(this, &QWebEnginePage::certificateError, this,
            [this](const QWebEngineCertificateError &error) { answerCertificateError(error, window()); });
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl &origin, Feature feature) { permissions().request(origin, feature); });
    connect(this, &QWebEnginePage::featurePermissionRequestCanceled, this, [this](const QUrl &origin, Feature feature) {
        if (m_permissions)
            m_permissions->withdrawn(origin, feature);
    });
    reportRendererEnd(this);
}

PagePermissions &WebPage::permissions()
{
    if (!m_permissions)
        m_permissions = new PagePermissions(*this);
    return *m_permissions;
}

PageDownloads &WebPage::downloads()
{
    if (!m_downloads)
        m_downloads = new PageDownloads(*this);
    return *m_downloads;
}

bool WebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    // The engine asks about an address it does not open itself only after a click of the user;
    // accepted, it would hand it to the desktop there and then.
    if (!engineOpens(url)) {
        if (!m_externalLinks)
            m_externalLinks = new ExternalLinks(*this);
        m_externalLinks->clicked(url);
        return false;
    }
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

WebPage::~WebPage()
{
    livePages().removeOne(this);
}

const QList<WebPage *> &WebPage::all()
{
    return livePages();
}

QWidget *WebPage::window() const
{
    return windowOf(this);
}

QStringList WebPage::chooseFiles(FileSelectionMode mode, const QStringList &oldFiles, const QStringList &)
{
    QFileDialog dialog(nullptr, mode == FileSelectOpenMultiple ? QStringLiteral("Dosyaları Seçin")
                                                               : QStringLiteral("Dosya Seçin"));
    dialog.setObjectName(QStringLiteral("fileChooser"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    switch (mode) {
    case FileSelectOpen:
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    case FileSelectOpenMultiple:
        dialog.setFileMode(QFileDialog::ExistingFiles);
        break;
    case FileSelectUploadFolder:
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        break;
    case FileSelectSave:
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        break;
    }
    // Never the working folder, where the client keeps its settings.
    dialog.setDirectory(uploadFolder());
    if (!oldFiles.isEmpty())
        dialog.selectFile(oldFiles.constFirst());
    connect(this, &QWebEnginePage::loadStarted, &dialog, &QDialog::reject);
    connect(this, &QWebEnginePage::renderProcessTerminated, &dialog, &QDialog::reject);
    if (askNow(dialog, window()) != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

QWebEnginePage *WebPage::createWindow(WebWindowType type)
{
    auto *opened = new ClientWindow(window());
    if (type == WebBrowserBackgroundTab)
        opened->setAttribute(Qt::WA_ShowWithoutActivating);
    opened->show();
    return opened->page();
}

} // namespace platform::browser
