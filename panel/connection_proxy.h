#pragma once
// `proxyayar`: picks the connection server from the settings dialog, automatic or manual, and
// applies it to the main browser as the one proxy of the client. The About dialog's right view
// applies it the same way.
class Tayar;

namespace shared {
struct ClientState;
}

namespace platform::browser {
class ProxySettingsBrowser;
}

namespace panel {

// Stores the chosen server in `browser`'s proxy settings and applies them. Automatic mode: the
// retrieved address and port; manual mode: the typed ones, both trimmed.
void applyConnectionServer(platform::browser::ProxySettingsBrowser &browser, const Tayar &ayar);

void proxyayarClick(shared::ClientState &state, const Tayar &ayar);

} // namespace panel
