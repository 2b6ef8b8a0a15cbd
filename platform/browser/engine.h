#pragma once
// The web engine behind the browsers. The engine and the libraries below it are a module of their own
// (engine_module.cpp), loaded on a thread of its own from the start (loadEngineInBackground) or at the
// first call that needs it: loading them and starting the engine takes longer than building and
// drawing the client's windows, so the windows do not wait for it, and the engine starts right after
// the main window's first drawing.
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QWidget;

namespace platform::browser {

// A main-frame navigation failed: the address and the engine's error code.
using NavigationFailed = std::function<void(const QUrl &url, int errorCode)>;

// One browser's view of the engine, made by the module.
class EngineView {
public:
    virtual ~EngineView() = default;
    // The view's widget, a child of the browser it was made for.
    virtual QWidget *widget() = 0;
    // Opens `url` as the user's command, behind the proxy applies asked for before it.
    virtual void navigate(const QUrl &url) = 0;
    virtual QUrl url() const = 0;
};

// What the module offers.
class Engine {
public:
    virtual ~Engine() = default;
    // `failed` is called from the engine's report of a failed main-frame load.
    virtual std::unique_ptr<EngineView> makeView(QWidget &browser, NavigationFailed failed) = 0;
    // An HTTP proxy at address:port for every view (one that cannot be reached when they name none).
    virtual void applyProxy(const QString &address, int port) = 0;
    virtual void applyNoProxy() = 0;
};

// The engine, its module loaded now when it has not been (or waited for, while it is being loaded
// in the background). Throws PlatformError when it cannot be loaded.
Engine &engine();
bool engineTakenUp();

// Starts loading the module on a thread of its own, once the application object exists: the
// engine's libraries are then mapped and linked while the windows are built and first drawn, and
// engine() has them at once. Does nothing when the module is loaded already.
void loadEngineInBackground();

// The proxy of every view: put in force now when the engine runs, else kept and put in force as
// it starts (the engine's network stack then starts with it). The last one asked for wins.
void applyProxy(const QString &address, int port);
void applyNoProxy();

// The module's entry: it calls this once as it is loaded. Also for programs that link the module.
void registerEngine(Engine &engine);

// Told the proxy in force each time an apply has been taken up by the engine (its primer ended, or
// it needed none): for the tools that time the start-up without linking the engine. The module
// calls proxyTakenUp.
using ProxyTakenUp = std::function<void(const QString &host, int port)>;
void setProxyTakenUpHook(ProxyTakenUp hook);
void proxyTakenUp(const QString &host, int port);

} // namespace platform::browser
