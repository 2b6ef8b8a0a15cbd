#pragma once
// The commands that point the main browser somewhere, and the busy message of a failed navigation.
class Tana;
class Tayar;

namespace panel {

void gorusClick(Tana &ana, const Tayar &ayar);
void kurumsalbtnClick(Tana &ana);
void cxButton3Click(Tana &ana);
void wbNavigateError();

} // namespace panel
