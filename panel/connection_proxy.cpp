#include "panel/connection_proxy.h"

#include "app/ana_ekran.h"
#include "platform/ansi_text.h"
#include "platform/browser/browser.h"
#include "settings/ayarlar_ekrani.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace panel {

ConnectionServer chosenConnectionServer(const Tayar &ayar)
{
    if (ayar.oto->isChecked())
        return {platform::trim(ayar.autoserver->text()), platform::trim(ayar.autoprport->text())};
    return {platform::trim(ayar.server->text()), platform::trim(ayar.prport->text())};
}

void proxyayarClick(Tana &ana, const Tayar &ayar)
{
    const ConnectionServer chosen = chosenConnectionServer(ayar);
    platform::browser::ProxySettingsGroup &group = ana.wb->ProxySettings;
    // Address and flag are stored before the port converts: a failed conversion keeps the old port
    // and applies nothing.
    group.Address = chosen.address;
    group.AutoLoadProxy = true;
    group.Port = platform::strToInt(chosen.portText);
    ana.wb->applyProxy();
}

} // namespace panel
