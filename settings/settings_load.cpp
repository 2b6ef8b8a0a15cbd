#include "settings/settings_load.h"

#include "platform/failure.h"
#include "platform/files/ansi_text.h"
#include "platform/http/http_client.h"
#include "platform/startup/endpoints.h"
#include "platform/widgets/fixed_list_combo.h"
#include "platform/widgets/labeled_edit.h"
#include "platform/widgets/masked_label.h"
#include "platform/widgets/message_box.h"
#include "settings/ayarlar_ekrani.h"
#include "settings/settings_files.h"
#include "shared/client_state.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>

#include <utility>

namespace settings {
namespace {

using platform::trim;

// A non-empty trimmed value becomes the control's text; an empty one leaves the control as it was.
void fill(QLineEdit *edit, const QString &fileText)
{
    if (const QString value = trim(fileText); !value.isEmpty())
        edit->setText(value);
}

// "bin\oto.dat" saying manual mode; a file that cannot be read says nothing.
bool manualModeSaved(platform::TextBuffer &path)
{
    try {
        return trim(settings::read(path, settings::oto)) != QStringLiteral("1");
    } catch (const platform::PlatformError &) {
        return false;
    }
}

// At start-up the flag is still ticked, whatever mode the user saved, so the retrieval runs for a
// user in manual mode too. When it fails for such a user, its failure is shown and the load goes on,
// so the saved connection server is put in force and AYARLAR opens the dialog; in automatic mode the
// failure ends the load.
void retrieveAtStartUp(shared::ClientState &state, Tayar &ayar)
{
    try {
        retrieveConnectionServer(state.endpoints, ayar);
    } catch (const platform::PlatformError &failure) {
        if (!manualModeSaved(state.path))
            throw;
        platform::showDefaultErrorBox(failure.text());
    }
}

} // namespace

void retrieveConnectionServer(const platform::Endpoints &endpoints, Tayar &ayar)
{
    // Freed however the retrieval ends; the four requests share its one connection.
    platform::HttpClient http;
    const QString files = QStringLiteral("http://") + endpoints.configHost + QStringLiteral("/Upload/Files/");
    ayar.autoserver->setText(http.get(files + QStringLiteral("server.dat")));
    ayar.autoprport->setText(http.get(files + QStringLiteral("prport.dat")));
    ayar.autouser->setText(http.get(files + QStringLiteral("user.dat")));
    ayar.autopass->setValue(http.get(files + QStringLiteral("pass.dat")));
}

void yukleClick(shared::ClientState &state, Tayar &ayar)
{
    platform::TextBuffer &path = state.path;
    const bool startUp = std::exchange(state.startUpLoad, false);
    // The fetcher the entry started for this load goes with it, also when the load ends before its
    // first request: nothing else would take it.
    const auto fetcherEnds = qScopeGuard([startUp] {
        if (startUp)
            platform::HttpClient::endPrepared();
    });
    fill(ayar.server, settings::read(path, settings::server));
    fill(ayar.prport, settings::read(path, settings::prport));
    fill(ayar.user, settings::read(path, settings::user));
    fill(ayar.pass, settings::readPassword(path));

    // The way is chosen on the flag as it stands, before "bin\oto.dat" is read below.
    if (ayar.oto->isChecked()) {
        if (startUp)
            retrieveAtStartUp(state, ayar);
        else
            retrieveConnectionServer(state.endpoints, ayar);
    } else if (trim(ayar.server->text()).isEmpty() || trim(ayar.prport->text()).isEmpty()) {
        // A manual mode without an address or a port falls back to automatic mode and saves it.
        ayar.oto->setChecked(true);
        ayar.tamamClick();
    }

    fill(state.kurumsalbox, settings::read(path, settings::kurumsal));
    if (trim(state.kurumsalbox->text()).isEmpty()) {
        if (const QString number = trim(settings::read(path, settings::pbx)); !number.isEmpty())
            ayar.pbx->setText(number);
        else
            platform::showMessage(
                QStringLiteral("ayarlar kismindan  sunucunuzu seçiniz veya kurumsal sunucu ismi giriniz"));
    }

    state.PANELURL =
        QStringLiteral("https://") + state.endpoints.serviceHost(trim(ayar.pbx->text())) + QStringLiteral("/dahili");

    ayar.oto->setChecked(trim(settings::read(path, settings::oto)) == QStringLiteral("1"));

    state.proxyayar.click();
}

} // namespace settings
