#include "panel/connection_proxy.h"

#include "app/ana_ekran.h"
#include "platform/ansi_text.h"
#include "platform/browser/browser.h"
#include "settings/ayarlar_ekrani.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace panel {
namespace {

struct ConnectionServer {
    QString address;  // trimmed
    QString portText; // trimmed, not yet converted
};

ConnectionServer chosenConnectionServer(const Tayar &ayar)
{
    if (ayar.oto->isChecked())
        return {platform::trim(ayar.autoserver->text()), platform::trim(ayar.autoprport->text())};
    return {platform::trim(ayar.server->text()), platform::trim(ayar.prport->text())};
}

} // namespace

void applyConnectionServer(platform::browser::EmbeddedBrowser &browser, const Tayar &ayar)
{
    const ConnectionServer chosen = chosenConnectionServer(ayar);
    platform::browser::ProxySettingsGroup &group = browser.ProxySettings;
    // Address and flag are stored before the port converts: a failed conversion keeps the old port
    // and applies nothing.
    group.Address = chosen.address;
    group.AutoLoadProxy = true;
    group.Port = platform::strToInt(chosen.portText);
    browser.applyProxy();
}

void proxyayarClick(Tana &ana, const Tayar &ayar)
{
    applyConnectionServer(*ana.wb, ayar);
}

} // namespace panel
