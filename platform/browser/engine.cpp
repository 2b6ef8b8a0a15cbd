#include "platform/browser/engine.h"

#include "platform/failure.h"
#include "platform/startup/library_folder.h"

#include <QFile>

#include <atomic>
#include <future>
#include <optional>
#include <utility>

#include <dlfcn.h>

namespace platform::browser {
namespace {

// Set by the module's initialiser, on whichever thread loads it.
std::atomic<Engine *> &registered()
{
    static std::atomic<Engine *> instance = nullptr;
    return instance;
}

// The background load, when one was started: its error text, empty when it succeeded.
std::future<QString> &backgroundLoad()
{
    static std::future<QString> instance;
    return instance;
}

// A proxy asked for before the engine ran.
struct Proxy {
    bool none = false;
    QString address;
    int port = 0;
};
std::optional<Proxy> &pending()
{
    static std::optional<Proxy> instance;
    return instance;
}

// The error text, empty when the module is loaded and has registered its engine.
QString loadModule()
{
    // Loaded for the rest of the process: the engine's objects live until the end. Through the
    // system's loader itself, so that no lock of the toolkit's plugin loader is held meanwhile.
    const QString path = besideLibrary(QStringLiteral("libtelvorix_browser.so"));
    if (!::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NODELETE))
        return QStringLiteral("Cannot load the web engine: %1").arg(QString::fromLocal8Bit(::dlerror()));
    if (!registered())
        return QStringLiteral("Cannot load the web engine: %1 has no engine").arg(path);
    return {};
}

void load()
{
    QString error;
    if (backgroundLoad().valid())
        error = backgroundLoad().get();
    if (!registered() && error.isEmpty())
        error = loadModule();
    if (!error.isEmpty())
        throw PlatformError(error);
}

ProxyTakenUp &takenUpHook()
{
    static ProxyTakenUp instance;
    return instance;
}

} // namespace

void setProxyTakenUpHook(ProxyTakenUp hook)
{
    takenUpHook() = std::move(hook);
}

void proxyTakenUp(const QString &host, int port)
{
    if (takenUpHook())
        takenUpHook()(host, port);
}

void registerEngine(Engine &engine)
{
    registered() = &engine;
}

void loadEngineInBackground()
{
    if (!registered() && !backgroundLoad().valid())
        backgroundLoad() = std::async(std::launch::async, &loadModule);
}

// Loaded and in use: a module that a background load has just registered is taken up by engine()
// on the main thread first, with the proxy kept until then.
bool engineTakenUp()
{
    return registered() != nullptr && !backgroundLoad().valid();
}

Engine &engine()
{
    if (!registered() || backgroundLoad().valid()) {
        load();
        if (const std::optional<Proxy> proxy = std::exchange(pending(), std::nullopt)) {
            if (proxy->none)
                registered().load()->applyNoProxy();
            else
                registered().load()->applyProxy(proxy->address, proxy->port);
        }
    }
    return *registered();
}

void applyProxy(const QString &address, int port)
{
    if (engineTakenUp())
        engine().applyProxy(address, port);
    else
        pending() = Proxy{false, address, port};
}

void applyNoProxy()
{
    if (engineTakenUp())
        engine().applyNoProxy();
    else
        pending() = Proxy{true, QString(), 0};
}

} // namespace platform::browser
