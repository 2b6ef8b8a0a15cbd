#include "platform/browser/network/proxy_take_up.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>

#include <algorithm>

namespace platform::browser {
namespace {

const QUrl primerUrl(QStringLiteral("http://127.0.0.1:9/"));

// A primer that never ends, or a navigation the network never sees (superseded, blocked, served
// without a request), holds the steps behind it no longer than this.
constexpr int primerBoundMs = 2000;
constexpr int handOverBoundMs = 1000;

ProxyTakeUp *&instancePointer()
{
    static ProxyTakeUp *instance = nullptr;
    return instance;
}

// The engine hands a request over without its fragment and without the scheme's own port.
QUrl comparable(const QUrl &url)
{
    QUrl plain = url.adjusted(QUrl::RemoveFragment | QUrl::StripTrailingSlash);
    const int ownPort = plain.scheme() == QLatin1String("https")  ? 443
                        : plain.scheme() == QLatin1String("http") ? 80
                                                                  : -1;
    if (plain.port() == ownPort)
        plain.setPort(-1);
    return plain;
}

} // namespace

// Tells the take-up when a main-frame request leaves for the network stack; runs on this thread.
class ProxyTakeUp::HandOverWatch : public QWebEngineUrlRequestInterceptor {
public:
    explicit HandOverWatch(ProxyTakeUp &owner) : m_owner(owner) {}
    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame)
            m_owner.handedOver(info.requestUrl());
    }

private:
    ProxyTakeUp &m_owner;
};

ProxyTakeUp &ProxyTakeUp::instance()
{
    if (!instancePointer()) {
        instancePointer() = new ProxyTakeUp;
        qAddPostRoutine(releaseAtExit);
    }
    return *instancePointer();
}

ProxyTakeUp::ProxyTakeUp() : m_watch(new HandOverWatch(*this))
{
    m_primerBound.setSingleShot(true);
    m_primerBound.setInterval(primerBoundMs);
    connect(&m_primerBound, &QTimer::timeout, this, &ProxyTakeUp::primed);
    m_handOverBound.setSingleShot(true);
    m_handOverBound.setInterval(handOverBoundMs);
    connect(&m_handOverBound, &QTimer::timeout, this, [this] {
        m_unsent.clear();
        run();
    });
}

void ProxyTakeUp::attach(QWebEngineProfile &profile)
{
    m_profile = &profile;
    profile.setUrlRequestInterceptor(m_watch);
    // The primer page goes before its profile does at the end (routines run last added first).
    qRemovePostRoutine(releaseAtExit);
    qAddPostRoutine(releaseAtExit);
    // The engine's network stack starts with the proxy applied so far.
    if (m_applied)
        QMetaObject::invokeMethod(this, &ProxyTakeUp::takenUp, Qt::QueuedConnection);
}

QWebEnginePage &ProxyTakeUp::primer()
{
    if (!m_primer) {
        m_primer = new QWebEnginePage(m_profile, this);
        // Without an error page the primer's refused load ends without waiting for a page to be
        // drawn (at start, for a renderer process to be made for it): measured, the take-up then
        // ends about 100 ms sooner at start and 25 ms sooner on each later apply.
        m_primer->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
        connect(m_primer, &QWebEnginePage::loadFinished, this, &ProxyTakeUp::primed);
    }
    return *m_primer;
}

ProxyTakeUp::~ProxyTakeUp()
{
    if (m_profile)
        m_profile->setUrlRequestInterceptor(nullptr);
    delete m_primer;
    delete m_watch;
}

void ProxyTakeUp::releaseAtExit()
{
    if (ProxyTakeUp *takeUp = instancePointer()) {
        takeUp->exitReset();
        delete takeUp;
        instancePointer() = nullptr;
    }
}

void ProxyTakeUp::exitReset()
{
    m_steps.clear();
    if (m_applied)
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
}

void ProxyTakeUp::apply(const QNetworkProxy &proxy)
{
    Step step;
    step.isApply = true;
    step.proxy = proxy;
    m_steps.push_back(step);
    run();
}

void ProxyTakeUp::navigate(QWebEnginePage *page, const QUrl &url)
{
    watch(page);
    Step step;
    step.page = page;
    step.url = url;
    m_steps.push_back(step);
    run();
}

void ProxyTakeUp::watch(QWebEnginePage *page)
{
    if (std::find(m_watched.begin(), m_watched.end(), page) != m_watched.end())
        return;
    m_watched.push_back(page);
    connect(page, &QWebEnginePage::loadingChanged, this,
            [this, page](const QWebEngineLoadingInfo &info) { settled(page, info); });
    connect(page, &QObject::destroyed, this, [this, page] {
        std::erase(m_watched, page);
        run();
    });
}

void ProxyTakeUp::run()
{
    // Loading a page may report back at once; the steps then go on from the outer call.
    if (m_running) {
        m_runAgain = true;
        return;
    }
    m_running = true;
    do {
        m_runAgain = false;
        runSteps();
    } while (m_runAgain);
    m_running = false;
}

void ProxyTakeUp::runSteps()
{
    std::erase_if(m_unsent, [](const Unsent &u) { return !u.page; });
    while (!m_steps.empty() && !m_priming) {
        Step &next = m_steps.front();
        if (next.isApply) {
            if (!m_unsent.empty())
                return;
            const QNetworkProxy proxy = next.proxy;
            m_steps.pop_front();
            // No primer runs here, so an apply made before is in force.
            const bool unchanged = m_applied && proxy == QNetworkProxy::applicationProxy();
            QNetworkProxy::setApplicationProxy(proxy);
            m_applied = true;
            if (!m_profile || unchanged) {
                if (m_profile)
                    QMetaObject::invokeMethod(this, &ProxyTakeUp::takenUp, Qt::QueuedConnection);
                continue;
            }
            m_priming = true;
            m_primerBound.start();
            primer().load(primerUrl);
            return;
        }
        const Step step = next;
        m_steps.pop_front();
        if (!step.page)
            continue;
        m_unsent.push_back({step.page, step.url});
        m_handOverBound.start();
        step.page->load(step.url);
    }
}

void ProxyTakeUp::primed()
{
    if (!m_priming)
        return;
    m_priming = false;
    m_primerBound.stop();
    emit takenUp();
    run();
}

void ProxyTakeUp::handedOver(const QUrl &url)
{
    const QUrl sent = comparable(url);
    if (std::erase_if(m_unsent, [&](const Unsent &u) { return comparable(u.url) == sent; }))
        run();
}

void ProxyTakeUp::settled(QWebEnginePage *page, const QWebEngineLoadingInfo &info)
{
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
        return;
    // Only the end of this very navigation counts: loading a page ends the load it had before.
    const QUrl ended = comparable(info.url());
    if (std::erase_if(m_unsent, [&](const Unsent &u) { return u.page == page && comparable(u.url) == ended; }))
        run();
}

} // namespace platform::browser
