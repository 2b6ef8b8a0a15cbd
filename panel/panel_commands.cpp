#include "panel/panel_commands.h"

#include "app/ana_ekran.h"
#include "platform/ansi_text.h"
#include "platform/browser/browser.h"
#include "platform/browser/web_address.h"
#include "platform/message_box.h"
#include "settings/ayarlar_ekrani.h"
#include "settings/settings_files.h"

#include <QLineEdit>

namespace panel {
namespace {

// The client keeps its texts in the 8-bit code page; the browser is given them as Unicode.
QString navigationText(const QString &text)
{
    return platform::fromAnsi(platform::toAnsi(text));
}

} // namespace

void gorusClick(Tana &ana, const Tayar &ayar)
{
    ana.kalansure = 900;
    const QString n = platform::trim(ayar.pbx->text());
    ana.PANELURL->setText(QStringLiteral("https://") + ana.endpoints().panelHost(n) + QStringLiteral("/dahili"));
    ana.proxyayar.click();
    ana.wb->navigate(navigationText(ana.PANELURL->text()));
}

void kurumsalbtnClick(Tana &ana)
{
    const QString address = platform::trim(ana.kurumsalbox->text());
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
    settings::write(ana.path, settings::kurumsal, address);
    ana.kalansure = 1800;
    ana.PANELURL->setText(address);
    ana.proxyayar.click();
    ana.wb->navigate(navigationText(ana.PANELURL->text()));
}

void cxButton3Click(Tana &ana)
{
    platform::browser::ProxySettingsGroup &group = ana.wb->ProxySettings;
    group.Address.clear();
    group.AutoLoadProxy = false;
    group.Port = 0;
    // The cleared group is no proxy text the engine could use; going direct is asked for by name.
    ana.wb->applyNoProxy();
    ana.wb->navigate(QStringLiteral("http://") + ana.endpoints().webHost);
}

void wbNavigateError()
{
    platform::showMessage(QStringLiteral("Şu An sunucular dolu , lütfen bir süre sonra tekrar deneyiniz."));
}

} // namespace panel
