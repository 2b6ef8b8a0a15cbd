/*
 * Tells downloads the user started from those the page started, and asks about the latter.
 * userInput() and allowOnce() each leave a mark that takeUserStart() uses up for a single
 * download; ask() puts the question and, on a yes, starts the download again with such a mark.
 */
#include "platform/browser/questions/page_downloads.h"

#include "platform/browser/questions/site_answers.h"
#include "platform/browser/questions/site_question.h"

#include "platform/browser/questions/asking_policy.h"

#include <QPointer>
#include <QWebEnginePage>

namespace platform::browser {
namespace {

// A user's click makes the page active for this long, as in Chromium (its user activation).
constexpr qint64 clickSpanMs = 5000;

} // namespace

PageDownloads::PageDownloads(QWebEnginePage &page) : QObject(&page), m_page(page), m_policy(*new AskingPolicy(page)) {}

bool PageDownloads::stopped() const
{
    return m_policy.asked() > 0;
}

void PageDownloads::userInput()
{
    m_input = QDateTime::currentDateTimeUtc();
}

bool PageDownloads::takeUserStart(const QUrl &url)
{
    if (!m_allowed.isEmpty() && url == m_allowed) {
        m_allowed.clear();
        return true;
    }
    // Input 4200 ms old passes, 5001 ms does not. It is cleared either way, so a second download
    // after the same click gets false.
    const bool recent = m_input.isValid() && m_input.msecsTo(QDateTime::currentDateTimeUtc()) <= clickSpanMs;
    m_input = QDateTime();
    return recent;
}

QString PageDownloads::question(const QString &site)
{
    return QStringLiteral("Bu sayfa dosya indirmek istiyor.\n%1").arg(site);
}

void PageDownloads::ask(const QUrl &url, const QString &name)
{
    if (stopped())
        return;
    // Counted before the question opens, so another request arriving meanwhile finds stopped()
    // true and is dropped.
    m_policy.asking();
    QPointer<PageDownloads> self(this);
    SiteQuestion::ask(m_page, question(SiteAnswers::siteOf(m_page.url())), SiteQuestion::allowCaption(),
                      SiteQuestion::refuseCaption(), false, [self, url, name](bool allowed, bool, bool) {
                          if (!allowed || !self)
                              return;
                          // Must come before download(), so that the new start at this address
                          // finds its mark in takeUserStart().
                          self->allowOnce(url);
                          self->m_page.download(url, name);
                      });
}

} // namespace platform::browser
