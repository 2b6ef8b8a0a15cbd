#include "platform/http/helper_process.h"

#include "platform/failure.h"

#include <QFile>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace platform {
namespace {

// A program asked to end has this long before it is killed.
constexpr int endBoundMs = 1000;

QString endOf(int status)
{
    if (WIFEXITED(status))
        return QStringLiteral("exit code %1").arg(WEXITSTATUS(status));
    return QStringLiteral("signal %1").arg(WTERMSIG(status));
}

// Reaps the programs their owners have let go, one after another, on a thread of its own, made by
// the start-up (start_up.cpp says when) or by the first program. Never destroyed: its thread runs
// until the process ends.
class Reaper {
public:
    static Reaper &instance()
    {
        static Reaper *const reaper = new Reaper;
        return *reaper;
    }

    void reap(pid_t pid)
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_pids.push_back(pid);
        }
        m_wake.notify_one();
    }

private:
    Reaper()
    {
        std::thread([this] { run(); }).detach();
    }

    [[noreturn]] void run()
    {
        for (;;) {
            pid_t pid;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [this] { return !m_pids.empty(); });
                pid = m_pids.front();
                m_pids.pop_front();
            }
            end(pid);
        }
    }

    static void end(pid_t pid)
    {
        for (int waited = 0; waited < endBoundMs; ++waited) {
            const pid_t done = ::waitpid(pid, nullptr, WNOHANG);
            if (done == pid || (done < 0 && errno != EINTR))
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ::kill(pid, SIGKILL);
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<pid_t> m_pids;
};

} // namespace

void HelperProcess::startReaper()
{
    Reaper::instance();
}

HelperProcess::HelperProcess(const QString &program)
{
    Reaper::instance();
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        throw PlatformError(
            QStringLiteral("Cannot start %1: %2").arg(program, QString::fromLocal8Bit(std::strerror(errno))));
    // The child's copies of its end are made by dup2, which leaves them open across exec; every
    // other file of the client's stays behind.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    // Signals the client's threads block or ignore are the program's own business again.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, piped;
    sigemptyset(&none);
    sigemptyset(&piped);
    sigaddset(&piped, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &piped);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    const QByteArray path = QFile::encodeName(program);
    char *const arguments[] = {const_cast<char *>(path.constData()), nullptr};
    const int failed = ::posix_spawn(&m_pid, path.constData(), &actions, &attributes, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(ends[1]);
    if (failed != 0) {
        ::close(ends[0]);
        m_pid = -1;
        throw PlatformError(
            QStringLiteral("Cannot start %1: %2").arg(program, QString::fromLocal8Bit(std::strerror(failed))));
    }
    m_socket = ends[0];
}

HelperProcess::~HelperProcess()
{
    if (m_socket >= 0)
        ::close(m_socket);
    // The program ends on its own once its socket is closed; the owner does not wait for it.
    if (m_pid > 0 && m_end.isEmpty())
        Reaper::instance().reap(m_pid);
}

QString HelperProcess::kill()
{
    if (m_pid > 0 && m_end.isEmpty()) {
        ::kill(m_pid, SIGKILL);
        int status = 0;
        pid_t done;
        while ((done = ::waitpid(m_pid, &status, 0)) < 0 && errno == EINTR) {
        }
        m_end = done == m_pid ? endOf(status) : QStringLiteral("unknown end");
    }
    return m_end;
}

} // namespace platform
