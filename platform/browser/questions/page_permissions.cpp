/*
 * Answers a page's permission requests from the kept answers or through a question. request()
 * settles a known answer at once; otherwise it opens a question whose callback records the choice
 * and tells the page. Open questions are held by site and feature, which lets a repeated request
 * join the open one and lets withdrawn() find it.
 */
#include "platform/browser/questions/page_permissions.h"

#include "platform/browser/questions/site_answers.h"
#include "platform/browser/questions/site_question.h"

namespace platform::browser {
namespace {

// Each permission the engine asks for: the name its answer is kept under, and what the question
// says the site wants.
struct Kind {
    QWebEnginePage::Feature feature;
    const char *answerName;
    const char *what;
};

// The second column is the key of kept answers, so changing one makes the earlier answers
// unreachable. Microphone with camera has a key of its own: a yes to the microphone alone does not
// answer it.
constexpr Kind kinds[] = {
    {QWebEnginePage::Notifications, "notifications", "size bildirim göstermek"},
    {QWebEnginePage::Geolocation, "location", "konumunuzu öğrenmek"},
    {QWebEnginePage::MediaAudioCapture, "microphone", "mikrofonunuzu kullanmak"},
    {QWebEnginePage::MediaVideoCapture, "camera", "kameranızı kullanmak"},
    {QWebEnginePage::MediaAudioVideoCapture, "microphone+camera", "mikrofonunuzu ve kameranızı kullanmak"},
    {QWebEnginePage::MouseLock, "pointer-lock", "fare imlecinizi gizleyip kilitlemek"},
    {QWebEnginePage::DesktopVideoCapture, "screen", "ekranınızı paylaşmak"},
    {QWebEnginePage::DesktopAudioVideoCapture, "screen+sound", "ekranınızı ve sesini paylaşmak"},
};

// The result points into the constant table and needs no freeing; null means a feature the table
// does not list.
const Kind *kindOf(QWebEnginePage::Feature feature)
{
    for (const Kind &kind : kinds)
        if (kind.feature == feature)
            return &kind;
    return nullptr;
}

// request() and withdrawn() both build their key here, since a difference would leave a withdrawn
// question open.
QString openKey(const QUrl &origin, QWebEnginePage::Feature feature)
{
    return SiteAnswers::siteOf(origin) + QLatin1Char(' ') + QString::number(int(feature));
}

} // namespace

PagePermissions::PagePermissions(QWebEnginePage &page) : QObject(&page), m_page(page) {}

QString PagePermissions::answerName(QWebEnginePage::Feature feature)
{
    const Kind *kind = kindOf(feature);
    // An unlisted feature still gets its own name from its number, 42 giving "feature-42", so its
    // answer is not mixed with another's.
    return kind ? QString::fromUtf8(kind->answerName) : QStringLiteral("feature-%1").arg(int(feature));
}

QString PagePermissions::question(const QString &site, QWebEnginePage::Feature feature)
{
    const Kind *kind = kindOf(feature);
    const QString what = kind ? QString::fromUtf8(kind->what) : QStringLiteral("bir izin");
    return QStringLiteral("%1 sitesi %2 istiyor.").arg(site, what);
}

void PagePermissions::request(const QUrl &origin, QWebEnginePage::Feature feature)
{
    const QString site = SiteAnswers::siteOf(origin);
    const QString name = answerName(feature);
    if (const std::optional<bool> known = SiteAnswers::instance().answer(site, name)) {
        m_page.setFeaturePermission(
            origin, feature, *known ? QWebEnginePage::PermissionGrantedByUser : QWebEnginePage::PermissionDeniedByUser);
        return;
    }
    const QString key = openKey(origin, feature);
    // An entry whose question is gone reads as null and does not block a new one; insert() below
    // then replaces it.
    if (m_open.value(key))
        return; // the open question answers this request too
    // The callback may run after the page is gone, so it holds a guarded pointer instead of the
    // reference.
    QPointer<QWebEnginePage> page(&m_page);
    SiteQuestion *asked =
        SiteQuestion::ask(m_page, question(site, feature), SiteQuestion::allowCaption(), SiteQuestion::refuseCaption(),
                          true, [page, origin, feature, site, name](bool allowed, bool remember, bool byUser) {
                              // Only a choice of the user is recorded. Any other end refuses this
                              // request, and the next one asks again.
                              if (byUser)
                                  SiteAnswers::instance().record(site, name, allowed, remember);
                              if (page)
                                  page->setFeaturePermission(origin, feature,
                                                             allowed ? QWebEnginePage::PermissionGrantedByUser
                                                                     : QWebEnginePage::PermissionDeniedByUser);
                          });
    // No question could be opened, so the request is refused here; otherwise the page would wait
    // for an answer.
    if (!asked) {
        m_page.setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
        return;
    }
    m_open.insert(key, asked);
}

void PagePermissions::withdrawn(const QUrl &origin, QWebEnginePage::Feature feature)
{
    // The entry is taken out before the question ends, so a later request for the same feature
    // starts afresh.
    if (SiteQuestion *open = m_open.take(openKey(origin, feature)))
        open->withdraw();
}

} // namespace platform::browser
