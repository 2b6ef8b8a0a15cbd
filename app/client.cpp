#include "app/client.h"

#include "platform/startup/endpoints.h"

#include <QTimer>

// The main window is built before the dialogs it shows: it keeps the settings dialog by reference
// and reaches the About dialog through `hakk()`. The two steps of the state run its handlers.
Client::Client(const platform::Endpoints &endpoints)
    : state(endpoints, platform::ClickableStep([this] { ana.yukleClick(); }),
            platform::ClickableStep([this] { ana.proxyayarClick(); })),
      ana(state, ayar, [this]() -> Thakk & { return hakk(); }),
      ayar(state)
{
    // Once the start is over, so that its first showing does not wait for it either.
    QTimer::singleShot(aboutBuiltAfterMs, &ana, [this] { hakk(); });
}

// The About dialog goes first, as the last built.
Client::~Client() = default;

Thakk &Client::hakk()
{
    if (!m_hakk)
        m_hakk = std::make_unique<Thakk>(state, ayar);
    return *m_hakk;
}
