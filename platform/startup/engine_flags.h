#pragma once
// The browser engine's own command-line flags, which it reads from QTWEBENGINE_CHROMIUM_FLAGS when
// its first profile is made.
namespace platform {

// Adds `flag` ("--name" or "--name=value") to the engine's flags unless a flag of that name is there
// already: a flag the user gives wins.
void addEngineFlag(const char *flag);

// Call before the QApplication is built. The engine starts, beside the zygote that its pages'
// processes are forked from, a second one for helpers that run without a sandbox; the client's
// engine runs its network and GPU work in its own process and has no such helper at start, so that
// zygote only holds memory (some 8 MiB of the tree). Without it, a helper that is needed later is
// started on its own.
void keepEngineProcessesFew();

} // namespace platform
