#pragma once
// The system's font configuration, read ahead on a thread of its own.

namespace platform {

// Call at the start of the process: fontconfig reads its configuration and its caches (some 3 ms)
// while the application object is made, so the first text the windows measure finds them read.
void readFontConfigurationAhead();

} // namespace platform
