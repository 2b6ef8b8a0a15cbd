#include "app/client.h"

#include "platform/endpoints.h"

// The main window is built before the dialogs it shows and keeps them by reference; the two steps
// of the state run the main window's handlers.
Client::Client(const platform::Endpoints &endpoints)
    : state(endpoints, platform::HiddenButton([this] { ana.yukleClick(); }),
            platform::HiddenButton([this] { ana.proxyayarClick(); })),
      ana(state, ayar, hakk),
      ayar(state),
      hakk(state, ayar)
{
}
