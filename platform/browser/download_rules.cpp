/*
 * Cleans and numbers file names, picks the start folders, and decides for each page whether a
 * download counts as the user's. PageDownloads keeps the last input, one allowed address and
 * whether the question was asked; takeUserStart uses up the first two, and a change of document
 * resets the last two. An allowed question stores its address before downloading again, so the
 * repeated download is recognised.
 */
#include "platform/browser/download_rules.h"

#include "platform/browser/site_answers.h"
#include "platform/browser/site_question.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace platform::browser {
namespace {

// A user's click makes the page active for this long, as in Chromium (its user activation).
constexpr qint64 clickSpanMs = 5000;

// Addresses that differ only after "#" are one document: jumping from /list to /list#end changes
// nothing for the rules here.
QUrl documentOf(const QUrl &url)
{
    return url.adjusted(QUrl::RemoveFragment);
}

} // namespace

// The order matters: folder parts go first, then invisible characters, then leading dots and
// blanks, so a control character cannot shield a leading dot. "docs/.report.pdf" becomes
// "report.pdf", and ".." ends up empty and gets the fallback name.
QString safeFileName(const QString &suggested)
{
    QString name = suggested;
    const qsizetype slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    name = name.mid(slash + 1);
    // Format characters include the marks that reverse text direction, which could make an
    // extension look like another one.
    name.removeIf(
        [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Format; });
    qsizetype start = 0;
    while (start < name.size() && (name[start] == QLatin1Char('.') || name[start].isSpace()))
        ++start;
    name = name.mid(start).trimmed();
    if (name.size() > maxNameLength) {
        // The extension stays when it is short, so the file opens with the same program.
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        // The 10 includes the dot. A 130-character name ending in ".pdf" keeps its first 116
        // characters plus the extension, 120 in all.
        const QString extension = dot > 0 && name.size() - dot <= 10 ? name.mid(dot) : QString();
        name = name.left(maxNameLength - extension.size()).trimmed() + extension;
    }
    return name.isEmpty() ? QStringLiteral("indirilen_dosya") : name;
}

QString freeFileName(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    if (!QFileInfo::exists(dir.filePath(name)))
        return name;
    // Only the last dot splits the name, and a dot in first place does not: a taken "a.tar.gz"
    // becomes "a.tar (2).gz".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    for (int n = 2;; ++n) {
        const QString numbered = QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(extension);
        if (!QFileInfo::exists(dir.filePath(numbered)))
            return numbered;
    }
}

QString downloadFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (!folder.isEmpty() && QDir().mkpath(folder))
        return folder;
    return QDir::homePath();
}

// Unlike downloadFolder, this creates nothing; a missing documents folder leads to the home
// folder.
QString uploadFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return folder;
    return QDir::homePath();
}

// The page is the QObject parent, so this object goes with it and the m_page reference holds for
// its lifetime.
PageDownloads::PageDownloads(QWebEnginePage &page) : QObject(&page), m_page(page), m_document(documentOf(page.url()))
{
    connect(&page, &QWebEnginePage::urlChanged, this, [this](const QUrl &url) {
        if (documentOf(url) == m_document)
            return;
        m_document = documentOf(url);
        m_asked = false;
        m_allowed.clear();
    });
}

void PageDownloads::userInput()
{
    m_input = QDateTime::currentDateTimeUtc();
}

bool PageDownloads::takeUserStart(const QUrl &url)
{
    // The empty test keeps an empty `url` from matching when nothing is allowed. A match returns
    // before m_input is touched, so a recent click stays available for another download.
    if (!m_allowed.isEmpty() && url == m_allowed) {
        m_allowed.clear();
        return true;
    }
    const bool recent = m_input.isValid() && m_input.msecsTo(QDateTime::currentDateTimeUtc()) <= clickSpanMs;
    // One input covers one download: after a click at 0 ms, a download at 3000 ms is the user's,
    // but a second at 3500 ms is not.
    m_input = QDateTime();
    return recent;
}

QString PageDownloads::question(const QString &site)
{
    return QStringLiteral("Bu sayfa dosya indirmek istiyor.\n%1").arg(site);
}

void PageDownloads::ask(const QUrl &url, const QString &name)
{
    if (m_asked)
        return;
    // Set before the window is checked, so a page without a visible window counts as asked and its
    // later downloads are stopped too.
    m_asked = true;
    QWebEngineView *view = QWebEngineView::forPage(&m_page);
    QWidget *window = view ? view->window() : nullptr;
    if (!window || !window->isVisible())
        return;
    // The answer may come after the page is gone or shows another document; the guarded pointer
    // and the copied address let the callback drop it then.
    QPointer<PageDownloads> self(this);
    const QUrl document = m_document;
    auto *asked =
        new SiteQuestion(*window, question(SiteAnswers::siteOf(m_page.url())), SiteQuestion::allowCaption(),
                         SiteQuestion::refuseCaption(), false, [self, url, name, document](bool allowed, bool, bool) {
                             if (!allowed || !self || self->m_document != document)
                                 return;
                             self->allowOnce(url);
                             self->m_page.download(url, name);
                         });
    // Leaving the document ends the open question; a jump within it does not.
    connect(&m_page, &QWebEnginePage::urlChanged, asked, [asked, document](const QUrl &url) {
        if (documentOf(url) != document)
            asked->end();
    });
    asked->ask();
}

} // namespace platform::browser
