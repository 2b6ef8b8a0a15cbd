#pragma once
// The settings load `yukle`: the settings files into the dialog and the main window, the automatic
// retrieval of the connection server, the panel address, and the apply of the chosen server.
namespace platform {
struct Endpoints;
}
class Tayar;

namespace shared {
struct ClientState;
}

namespace settings {

// Runs the whole load; a failing step ends it there, and what earlier steps set stays set.
void yukleClick(shared::ClientState &state, Tayar &ayar);

// The four values of the connection server fetched from the configuration host into the dialog's
// labels, each as soon as it has arrived. Blocks until the four requests have ended.
void retrieveConnectionServer(const platform::Endpoints &endpoints, Tayar &ayar);

} // namespace settings
