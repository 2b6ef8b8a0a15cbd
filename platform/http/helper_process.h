#pragma once
// A program of the client's own run beside it, with one end of a socket as its standard input and
// output. It gets no other open file of the client's, and it ends with its owner: the socket's
// closing tells it to, and a program that has not ended a second later is killed (by one thread
// that reaps them all: the owner goes on at once).
#include <QString>

#include <sys/types.h>

namespace platform {

class HelperProcess {
public:
    // Starts `program`; throws PlatformError when it cannot be started.
    explicit HelperProcess(const QString &program);
    ~HelperProcess();
    HelperProcess(const HelperProcess &) = delete;
    HelperProcess &operator=(const HelperProcess &) = delete;

    // Makes the thread that reaps the programs let go, when it is not made yet (the first program
    // makes it otherwise); for the start-up, which makes its threads before others load libraries.
    static void startReaper();

    int socket() const { return m_socket; }
    pid_t pid() const { return m_pid; }

    // Ends the program now, if it still runs, and says how it ended ("exit code 1", "signal 9").
    QString kill();

private:
    pid_t m_pid = -1;
    int m_socket = -1;
    QString m_end;
};

} // namespace platform
