#pragma once
// Gives the heap's freed pages back to the system a little after a burst of work (a page load):
// the engine frees much of what a load allocated, and the C library keeps it otherwise.
namespace platform {

// Coalesced: calls within the delay lead to one release.
void releaseFreedMemorySoon();

} // namespace platform
