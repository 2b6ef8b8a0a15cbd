#include "panel/connection_proxy.h"

#include "platform/browser/proxy_settings_browser.h"
#include "platform/files/ansi_text.h"
#include "settings/ayarlar_ekrani.h"
#include "shared/client_state.h"

namespace panel {

void applyConnectionServer(platform::browser::ProxySettingsBrowser &browser, const Tayar &ayar)
{
    const Tayar::ConnectionServer chosen = ayar.chosenConnectionServer();
    platform::browser::ProxySettingsGroup &group = browser.ProxySettings;
    // Address and flag are stored before the port converts: a failed conversion keeps the old port
    // and applies nothing.
    group.Address = chosen.address;
    group.AutoLoadProxy = true;
    group.Port = platform::strToInt(chosen.portText);
    browser.applyProxy();
}

void proxyayarClick(shared::ClientState &state, const Tayar &ayar)
{
    applyConnectionServer(*state.wb, ayar);
}

} // namespace panel
