#pragma once
// `proxyayar`: picks the connection server from the settings dialog, automatic or manual, and
// applies it to the main browser as the one proxy of the client.
#include <QString>

class Tana;
class Tayar;

namespace panel {

struct ConnectionServer {
    QString address;  // trimmed
    QString portText; // trimmed, not yet converted
};

// Automatic mode: the retrieved address and port; manual mode: the typed ones.
ConnectionServer chosenConnectionServer(const Tayar &ayar);

void proxyayarClick(Tana &ana, const Tayar &ayar);

} // namespace panel
