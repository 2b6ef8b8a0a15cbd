#include "panel/panel_commands.h"

#include "platform/browser/proxy_settings_browser.h"
#include "platform/browser/web_address.h"
#include "platform/files/ansi_text.h"
#include "platform/widgets/message_box.h"
#include "settings/ayarlar_ekrani.h"
#include "settings/settings_files.h"
#include "shared/client_state.h"

#include <QLineEdit>

namespace panel {
namespace {

// The client keeps its texts in the 8-bit code page; the browser is given them as Unicode.
QString navigationText(const QString &text)
{
    return platform::fromAnsi(platform::toAnsi(text));
}

} // namespace

void gorusClick(shared::ClientState &state, const Tayar &ayar)
{
    state.kalansure = 900;
    const QString n = platform::trim(ayar.serverNumber());
    state.PANELURL = QStringLiteral("https://") + state.endpoints.panelHost(n) + QStringLiteral("/dahili");
    state.proxyayar.click();
    state.wb->navigate(navigationText(state.PANELURL));
}

void kurumsalbtnClick(shared::ClientState &state)
{
    const QString address = platform::trim(state.kurumsalbox->text());
    if (address.isEmpty()) {
        platform::showMessage(QStringLiteral("Kurumsal sunucu adresi giriniz!"));
        return;
    }
    // Only a web page is opened: a javascript: address would run in the page on screen, a local
    // path or another scheme would open in the client's own browser.
    if (platform::browser::webAddress(navigationText(address)).isEmpty()) {
        platform::showMessage(QStringLiteral("Kurumsal sunucu adresi bir web adresi değil:\n%1").arg(address));
        return;
    }
    settings::write(state.path, settings::kurumsal, address);
    state.kalansure = 1800;
    state.PANELURL = address;
    state.proxyayar.click();
    state.wb->navigate(navigationText(state.PANELURL));
}

void cxButton3Click(shared::ClientState &state)
{
    platform::browser::ProxySettingsGroup &group = state.wb->ProxySettings;
    group.Address.clear();
    group.AutoLoadProxy = false;
    group.Port = 0;
    // The cleared group is no proxy text the engine could use; going direct is asked for by name.
    state.wb->applyNoProxy();
    state.wb->navigate(QStringLiteral("http://") + state.endpoints.webHost);
}

void wbNavigateError()
{
    platform::showMessage(QStringLiteral("Şu An sunucular dolu , lütfen bir süre sonra tekrar deneyiniz."));
}

} // namespace panel
