#pragma once
// The client: the state its windows share, then its three windows, built in their order against the
// given endpoints. The entry, the tests and the tools' drivers all build it this way.
#include "about/hakkinda_ekrani.h"
#include "app/ana_ekran.h"
#include "settings/ayarlar_ekrani.h"
#include "shared/client_state.h"

namespace platform {
struct Endpoints;
}

struct Client {
    explicit Client(const platform::Endpoints &endpoints);

    shared::ClientState state; // what the windows and their commands share
    Tana ana;
    Tayar ayar;
    Thakk hakk;
};
