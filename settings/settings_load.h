#pragma once
// The settings load `yukle`: the settings files into the dialog and the main window, the automatic
// retrieval of the connection server, the panel address, and the apply of the chosen server.
class Tana;
class Tayar;

namespace settings_load {

void yukleClick(Tana &ana, Tayar &ayar);

} // namespace settings_load
