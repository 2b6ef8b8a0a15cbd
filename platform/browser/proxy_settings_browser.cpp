#include "platform/browser/proxy_settings_browser.h"

#include <QMetaObject>

namespace platform::browser {
namespace {

// A load that was stopped or replaced by another one is no failure.
constexpr int abortedByEngine = -3;

} // namespace

ProxySettingsBrowser::ProxySettingsBrowser(const ProxySettingsGroup &stored, QWidget *parent)
    : WebBrowser(parent), ProxySettings(stored)
{
    if (ProxySettings.AutoLoadProxy)
        applyProxy();
}

NavigationFailed ProxySettingsBrowser::failureReport()
{
    return [this](const QUrl &failed, int errorCode) {
        if (errorCode == abortedByEngine)
            return;
        // The handler shows a modal box; it runs from the event loop, not inside the engine's call.
        QMetaObject::invokeMethod(
            this, [this, failed, errorCode] { emit navigateError(failed, errorCode); }, Qt::QueuedConnection);
    };
}

void ProxySettingsBrowser::applyProxy()
{
    browser::applyProxy(ProxySettings.Address, ProxySettings.Port);
}

void ProxySettingsBrowser::applyNoProxy()
{
    browser::applyNoProxy();
}

} // namespace platform::browser
