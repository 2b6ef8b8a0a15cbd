#pragma once
// `proxyayar`: picks the connection server from the settings dialog, automatic or manual, and
// applies it to the main browser as the one proxy of the client.
class Tana;
class Tayar;

namespace panel {

void proxyayarClick(Tana &ana, const Tayar &ayar);

} // namespace panel
