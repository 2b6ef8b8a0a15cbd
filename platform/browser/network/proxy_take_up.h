#pragma once
// Puts a proxy in force for every view of the client and has the engine take it up before the next
// navigation.
//
// The engine reads a changed application proxy only when its network stack next resolves a proxy,
// and the request that makes it read still goes through the old one. So every apply is followed by a
// primer: a load of http://127.0.0.1:9/ in a hidden page of the same profile, a port the engine
// refuses to contact, so nothing is sent anywhere. Navigations asked for while a primer runs wait in
// order behind it; an apply waits until the navigations asked for before it have been handed to the
// network stack. Each navigation thus meets the proxy applied just before it was asked for. Nothing
// here waits in a loop: the steps run on from the engine's events.
//
// Two applies need no primer: one made before the client's web profile exists (the engine's network
// stack starts with the proxy set before it) and one of the proxy already in force.
#include <QNetworkProxy>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <deque>
#include <vector>

class QWebEngineLoadingInfo;
class QWebEnginePage;
class QWebEngineProfile;

namespace platform::browser {

class ProxyTakeUp : public QObject {
    Q_OBJECT
public:
    static ProxyTakeUp &instance();

    void apply(const QNetworkProxy &proxy);
    // Loads `url` in `page` now, or once the applies asked for before it are in force.
    void navigate(QWebEnginePage *page, const QUrl &url);

    // Whether an apply has been made; the exit reset runs only then.
    bool hasApplied() const { return m_applied; }
    // Runs at the end of the process: the proxy text becomes empty, that is no proxy.
    void exitReset();
    // The client's web profile has been made: its requests are watched from now on.
    void attach(QWebEngineProfile &profile);

signals:
    // An apply is in force for the next request: its primer has ended, or it needed none.
    void takenUp();

private:
    ProxyTakeUp();
    ~ProxyTakeUp() override;

    struct Step {
        bool isApply = false;
        QNetworkProxy proxy;
        QPointer<QWebEnginePage> page;
        QUrl url;
    };
    struct Unsent {
        QPointer<QWebEnginePage> page;
        QUrl url;
    };

    void run();
    void runSteps();
    void primed();
    void handedOver(const QUrl &url);
    void settled(QWebEnginePage *page, const QWebEngineLoadingInfo &info);
    void watch(QWebEnginePage *page);
    QWebEnginePage &primer();
    static void releaseAtExit();

    class HandOverWatch;
    QPointer<QWebEngineProfile> m_profile;
    HandOverWatch *m_watch;
    QWebEnginePage *m_primer = nullptr;
    QTimer m_primerBound;
    QTimer m_handOverBound;
    std::deque<Step> m_steps;
    std::vector<Unsent> m_unsent;
    std::vector<QWebEnginePage *> m_watched;
    bool m_priming = false;
    bool m_applied = false;
    bool m_running = false;
    bool m_runAgain = false;
};

} // namespace platform::browser
