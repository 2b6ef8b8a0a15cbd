#pragma once
// The client's start-up, written once: the entry runs it, and so do the tests' mains, the tools'
// drivers and the tests' child programs, so that every process of the client's kind starts as the
// client does. The order of its steps, and why, is in start_up.cpp.
#include <QByteArray>

#include <functional>

namespace platform {

// Where a program's start-up differs from the entry's.
struct StartUpOptions {
    // The engine's flags of this run, in front of the client's own (the tests' host-resolver rules):
    // the engine takes them from the environment, which is settled before the start-up's first thread.
    QByteArray engineFlags;
};

// Runs the start-up: the graphical session asked for, the process prepared, the reads ahead, the
// HTTP fetcher started, the application object made and set up, the engine's libraries loading in
// the background. Then runs `run` (the program's windows and its loop) and returns what it returns;
// returns 1 at once without a graphical session, or with an X display that cannot be reached. The
// application object lives while `run` runs.
int startUp(int &argc, char **argv, const std::function<int()> &run, const StartUpOptions &options = {});

} // namespace platform
