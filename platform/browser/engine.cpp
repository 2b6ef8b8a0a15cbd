#include "platform/browser/engine.h"

#include "platform/failure.h"

#include <QFileInfo>
#include <QLibrary>

#include <optional>
#include <utility>

#include <dlfcn.h>

namespace platform::browser {
namespace {

Engine *&registered()
{
    static Engine *instance = nullptr;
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

// The module lies beside the platform library, as built and as installed.
QString modulePath()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void *>(&registerEngine), &info) == 0 || !info.dli_fname)
        return QStringLiteral("libtelvorix_browser.so");
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath() + QStringLiteral("/libtelvorix_browser.so");
}

void load()
{
    // Loaded for the rest of the process: the engine's objects live until the end.
    QLibrary module(modulePath());
    module.setLoadHints(QLibrary::PreventUnloadHint);
    if (!module.load())
        throw PlatformError(QStringLiteral("Cannot load the web engine: %1").arg(module.errorString()));
    if (!registered())
        throw PlatformError(QStringLiteral("Cannot load the web engine: %1 has no engine").arg(module.fileName()));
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

bool engineLoaded()
{
    return registered() != nullptr;
}

Engine &engine()
{
    if (!registered()) {
        load();
        if (const std::optional<Proxy> proxy = std::exchange(pending(), std::nullopt)) {
            if (proxy->none)
                registered()->applyNoProxy();
            else
                registered()->applyProxy(proxy->address, proxy->port);
        }
    }
    return *registered();
}

void applyProxy(const QString &address, int port)
{
    if (engineLoaded())
        engine().applyProxy(address, port);
    else
        pending() = Proxy{false, address, port};
}

void applyNoProxy()
{
    if (engineLoaded())
        engine().applyNoProxy();
    else
        pending() = Proxy{true, QString(), 0};
}

} // namespace platform::browser
