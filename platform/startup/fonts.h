#pragma once
// The system's font configuration, read ahead on a thread of its own.

namespace platform {

// Fontconfig reads its configuration and its caches (some 3 ms) while the application object is
// made, so the first text the windows measure finds them read. It reads the environment meanwhile:
// the start-up (start_up.cpp) calls this once that is settled.
void readFontConfigurationAhead();

} // namespace platform
