/*
 * Follows the page's URL and, once its site differs from the stored one, clears the count and the
 * stop; moves within a site keep both.
 */
#include "platform/browser/questions/asking_policy.h"

#include "platform/browser/questions/site_answers.h"

#include <QWebEnginePage>

namespace platform::browser {

AskingPolicy::AskingPolicy(QWebEnginePage &page) : QObject(&page), m_origin(SiteAnswers::siteOf(page.url()))
{
    connect(&page, &QWebEnginePage::urlChanged, this, [this](const QUrl &url) {
        if (SiteAnswers::siteOf(url) == m_origin)
            return;
        m_origin = SiteAnswers::siteOf(url);
        m_asked = 0;
        m_stopped = false;
    });
}

} // namespace platform::browser
