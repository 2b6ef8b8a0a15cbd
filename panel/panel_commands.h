#pragma once
// The commands that point the main browser somewhere, and the busy message of a failed navigation.
class Tayar;

namespace shared {
struct ClientState;
}

namespace panel {

void gorusClick(shared::ClientState &state, const Tayar &ayar);
void kurumsalbtnClick(shared::ClientState &state);
void cxButton3Click(shared::ClientState &state);
void wbNavigateError();

} // namespace panel
