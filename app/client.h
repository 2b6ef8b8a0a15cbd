#pragma once
// The client: the state its windows share, then its windows, built in their order against the given
// endpoints: the main window and the settings dialog at once, the About dialog a second after, or
// when it is first asked for before then (its showing, a test, a tool's driver), so that the main
// window maps without waiting for it. The entry, the tests and the tools' drivers all build it this
// way.
#include "about/hakkinda_ekrani.h"
#include "app/ana_ekran.h"
#include "settings/ayarlar_ekrani.h"
#include "shared/client_state.h"

#include <memory>

namespace platform {
struct Endpoints;
}

struct Client {
    explicit Client(const platform::Endpoints &endpoints);
    ~Client();

    // The About dialog, built at the first call.
    Thakk &hakk();
    static constexpr int aboutBuiltAfterMs = 1000;

    shared::ClientState state; // what the windows and their commands share
    Tana ana;
    Tayar ayar;

private:
    std::unique_ptr<Thakk> m_hakk;
};
