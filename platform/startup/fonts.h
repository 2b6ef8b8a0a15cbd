#pragma once
// The system's font configuration, read ahead on a thread of its own.

namespace platform {

// Call before the application object, once the process's environment is set (fontconfig reads it
// meanwhile, and a variable set then could move it under its feet): fontconfig reads its
// configuration and its caches (some 3 ms) while the application object is made, so the first text
// the windows measure finds them read.
void readFontConfigurationAhead();

} // namespace platform
