/*
 * Answers the permission requests of one page, from a recorded answer if there is one and
 * otherwise by asking the user. request() tries the recorded answer, then an already open
 * question, then refuses if there is no visible window, and only after that builds a SiteQuestion
 * whose callback answers the page. Open questions are held in m_open by site and feature.
 * withdrawn() ends one of them; endAll() ends them all when the page shows another document or its
 * render process terminates.
 */
#include "platform/browser/permissions.h"

#include "platform/browser/site_answers.h"
#include "platform/browser/site_question.h"

#include <QWebEngineView>

namespace platform::browser {
namespace {

QString openKey(const QUrl &origin, QWebEnginePage::Feature feature)
{
    return SiteAnswers::siteOf(origin) + QLatin1Char(' ') + QString::number(int(feature));
}

QUrl documentOf(const QUrl &url)
{
    // A jump to another fragment stays in the same document, so it must not end the questions that
    // are open.
    return url.adjusted(QUrl::RemoveFragment);
}

} // namespace

PagePermissions::PagePermissions(QWebEnginePage &page)
    : QObject(&page), m_page(page), m_document(documentOf(page.url()))
{
    connect(&page, &QWebEnginePage::urlChanged, this, [this](const QUrl &url) {
        if (documentOf(url) == m_document)
            return;
        m_document = documentOf(url);
        endAll();
    });
    connect(&page, &QWebEnginePage::renderProcessTerminated, this, &PagePermissions::endAll);
}

// Gives the name under which request() both looks up and records an answer, so the two always
// agree. Microphone and camera together have a name of their own: an answer recorded for
// "microphone" alone is not looked up for the pair.
QString PagePermissions::answerName(QWebEnginePage::Feature feature)
{
    switch (feature) {
    case QWebEnginePage::Notifications:
        return QStringLiteral("notifications");
    case QWebEnginePage::Geolocation:
        return QStringLiteral("location");
    case QWebEnginePage::MediaAudioCapture:
        return QStringLiteral("microphone");
    case QWebEnginePage::MediaVideoCapture:
        return QStringLiteral("camera");
    case QWebEnginePage::MediaAudioVideoCapture:
        return QStringLiteral("microphone+camera");
    case QWebEnginePage::MouseLock:
        return QStringLiteral("pointer-lock");
    case QWebEnginePage::DesktopVideoCapture:
        return QStringLiteral("screen");
    case QWebEnginePage::DesktopAudioVideoCapture:
        return QStringLiteral("screen+sound");
    }
    // Reached for a value the switch does not list; the number keeps such features apart, so 42
    // becomes "feature-42".
    return QStringLiteral("feature-%1").arg(int(feature));
}

QString PagePermissions::question(const QString &site, QWebEnginePage::Feature feature)
{
    QString what;
    switch (feature) {
    case QWebEnginePage::Notifications:
        what = QStringLiteral("size bildirim göstermek");
        break;
    case QWebEnginePage::Geolocation:
        what = QStringLiteral("konumunuzu öğrenmek");
        break;
    case QWebEnginePage::MediaAudioCapture:
        what = QStringLiteral("mikrofonunuzu kullanmak");
        break;
    case QWebEnginePage::MediaVideoCapture:
        what = QStringLiteral("kameranızı kullanmak");
        break;
    case QWebEnginePage::MediaAudioVideoCapture:
        what = QStringLiteral("mikrofonunuzu ve kameranızı kullanmak");
        break;
    case QWebEnginePage::MouseLock:
        what = QStringLiteral("fare imlecinizi gizleyip kilitlemek");
        break;
    case QWebEnginePage::DesktopVideoCapture:
        what = QStringLiteral("ekranınızı paylaşmak");
        break;
    case QWebEnginePage::DesktopAudioVideoCapture:
        what = QStringLiteral("ekranınızı ve sesini paylaşmak");
        break;
    default:
        what = QStringLiteral("bir izin");
        break;
    }
    // Both texts go into one arg() call, which fills the places in a single pass; a "%2" inside
    // the site would not be replaced.
    return QStringLiteral("%1 sitesi %2 istiyor.").arg(site, what);
}

void PagePermissions::request(const QUrl &origin, QWebEnginePage::Feature feature)
{
    const QString site = SiteAnswers::siteOf(origin);
    const QString name = answerName(feature);
    // Tests whether an answer exists, not what it is: a recorded "no" also ends here, as a denial.
    if (const std::optional<bool> known = SiteAnswers::instance().answer(site, name)) {
        m_page.setFeaturePermission(
            origin, feature, *known ? QWebEnginePage::PermissionGrantedByUser : QWebEnginePage::PermissionDeniedByUser);
        return;
    }
    const QString key = openKey(origin, feature);
    // The stored pointer turns null once its question is destroyed, so a leftover entry does not
    // block a new question.
    if (m_open.value(key))
        return; // the open question answers this request too
    QWebEngineView *view = QWebEngineView::forPage(&m_page);
    QWidget *window = view ? view->window() : nullptr;
    // A page without a view, or in a hidden window, has nowhere to show a question. The refusal is
    // not recorded, so a later request can still ask.
    if (!window || !window->isVisible()) {
        m_page.setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
        return;
    }
    // The question belongs to the window and can outlive the page, so the callback checks this
    // guarded pointer before answering.
    QPointer<QWebEnginePage> page(&m_page);
    auto *asked =
        new SiteQuestion(*window, question(site, feature), SiteQuestion::allowCaption(), SiteQuestion::refuseCaption(),
                         true, [page, origin, feature, site, name](bool allowed, bool remember, bool byUser) {
                             // Only the user's own choice is recorded. A question that ends in
                             // another way still answers the page, but leaves nothing behind for
                             // the next request.
                             if (byUser)
                                 SiteAnswers::instance().record(site, name, allowed, remember);
                             if (page)
                                 page->setFeaturePermission(origin, feature,
                                                            allowed ? QWebEnginePage::PermissionGrantedByUser
                                                                    : QWebEnginePage::PermissionDeniedByUser);
                         });
    // Entered before ask(), so that a repeated request finds the question as soon as it is up.
    m_open.insert(key, asked);
    asked->ask();
}

void PagePermissions::withdrawn(const QUrl &origin, QWebEnginePage::Feature feature)
{
    // take() removes the entry before the question ends; with no entry, or a question already
    // gone, the result is null and nothing happens.
    if (SiteQuestion *open = m_open.take(openKey(origin, feature)))
        open->end();
}

void PagePermissions::endAll()
{
    // Empties m_open first and walks over a local copy, so whatever ending a question sets off
    // cannot change the container during the loop. The null check skips questions destroyed in the
    // meantime.
    const auto open = std::exchange(m_open, {});
    for (const QPointer<SiteQuestion> &question : open)
        if (question)
            question->end();
}

} // namespace platform::browser
