#pragma once
// The client: its three windows, built in their order against the given endpoints and joined. The
// entry, the tests and the tools' drivers all build it this way.
#include "about/hakkinda_ekrani.h"
#include "app/ana_ekran.h"
#include "settings/ayarlar_ekrani.h"

namespace platform {
struct Endpoints;
}

struct Client {
    explicit Client(const platform::Endpoints &endpoints);

    Tana ana;
    Tayar ayar;
    Thakk hakk;
};
