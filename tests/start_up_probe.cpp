// The child that tst_start_up_order runs: the client's start-up as the entry runs it, linked as the
// executable is (the engine's module loaded at run time), with what the start-up does to the
// environment, to its threads and with the system's loader noted as it happens. Events on the
// main thread, where the start-up runs, are numbered in one order; a thread is known by the number
// of its making. Once the start-up has run, and the reaper has shown itself by reaping the fetcher
// the start-up prepared, it prints one line each ("none" for what was not seen):
//   environment-settled N   the start-up's last change of the environment
//   fontconfig-thread N     the thread that read fontconfig's configuration ahead
//   reaper-thread N         the thread that reaps the helper programs
//   session-bus-thread N    the toolkit's thread for the session bus, the accessibility bridge's
//   engine-loader N         the thread that linked the engine's module
// The functions below stand in front of the system's own, which they call.
#include "platform/browser/engine.h"
#include "platform/failure.h"
#include "platform/http/http_client.h"
#include "platform/startup/start_up.h"

#include <QByteArray>
#include <QFile>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string_view>
#include <thread>

#include <dlfcn.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

std::atomic<bool> inStartUp = false;
std::atomic<int> order = 0;
thread_local int madeAt = 0; // the main thread's, and any thread made before the start-up

// A thread seen doing something, by the number of its making; 0 for the main thread, -1 unseen.
struct Seen {
    std::atomic<int> madeAt = -1;
    void by(int thread)
    {
        int unseen = -1;
        madeAt.compare_exchange_strong(unseen, thread);
    }
};
std::atomic<int> environmentSettled = -1;
Seen fontconfigReader, reaper, engineLoader;
std::atomic<pid_t> fetcher = 0;

// The threads made, with their kernel ids, to find one by the name the toolkit gives it.
constexpr int mostThreads = 512;
struct Made {
    std::atomic<pid_t> tid = 0;
    int at = 0;
};
Made made[mostThreads];
std::atomic<int> madeCount = 0;

template <class Function>
Function systemOwn(const char *name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

struct Start {
    void *(*routine)(void *);
    void *argument;
    int at;
};

void *started(void *given)
{
    const Start start = *static_cast<Start *>(given);
    delete static_cast<Start *>(given);
    madeAt = start.at;
    if (const int i = madeCount++; i < mostThreads) {
        made[i].at = start.at;
        made[i].tid = ::gettid();
    }
    return start.routine(start.argument);
}

void environmentChanged()
{
    if (inStartUp)
        environmentSettled = ++order;
}

QByteArray shown(int at)
{
    return at < 0 ? QByteArray("none") : QByteArray::number(at);
}

// The number of the making of the thread the toolkit named `name`, -1 when there is none.
int threadNamed(const QByteArray &name)
{
    for (int i = 0; i < std::min(int(madeCount), mostThreads); ++i) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(made[i].tid.load()));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name)
            return made[i].at;
    }
    return -1;
}

void waitFor(const Seen &seen)
{
    for (int waited = 0; seen.madeAt < 0 && waited < 10000; waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

int report()
{
    inStartUp = false;
    {
        // The fetcher the start-up prepared, taken and let go: the reaper reaps it.
        const platform::HttpClient taken;
    }
    try {
        platform::browser::engine();
    } catch (const platform::PlatformError &error) {
        std::printf("engine-failed %s\n", error.what());
    }
    waitFor(fontconfigReader);
    waitFor(reaper);
    std::printf("environment-settled %s\n", shown(environmentSettled).constData());
    std::printf("fontconfig-thread %s\n", shown(fontconfigReader.madeAt).constData());
    std::printf("reaper-thread %s\n", shown(reaper.madeAt).constData());
    // QThread names its thread after its class, QDBusConnectionManager, cut to the kernel's 15 bytes.
    std::printf("session-bus-thread %s\n", shown(threadNamed("QDBusConnection")).constData());
    std::printf("engine-loader %s\n", shown(engineLoader.madeAt).constData());
    return 0;
}

} // namespace

extern "C" int pthread_create(pthread_t *thread, const pthread_attr_t *attributes, void *(*routine)(void *),
                              void *argument)
{
    static const auto create =
        systemOwn<int (*)(pthread_t *, const pthread_attr_t *, void *(*)(void *), void *)>("pthread_create");
    return create(thread, attributes, &started, new Start{routine, argument, ++order});
}

extern "C" int setenv(const char *name, const char *value, int overwrite)
{
    static const auto set = systemOwn<int (*)(const char *, const char *, int)>("setenv");
    environmentChanged();
    return set(name, value, overwrite);
}

extern "C" int unsetenv(const char *name)
{
    static const auto unset = systemOwn<int (*)(const char *)>("unsetenv");
    environmentChanged();
    return unset(name);
}

extern "C" int putenv(char *text)
{
    static const auto put = systemOwn<int (*)(char *)>("putenv");
    environmentChanged();
    return put(text);
}

// fontconfig's FcInit (an FcBool is an int).
extern "C" int FcInit()
{
    static const auto init = systemOwn<int (*)()>("FcInit");
    if (madeAt > 0)
        fontconfigReader.by(madeAt);
    return init();
}

extern "C" int posix_spawn(pid_t *pid, const char *path, const posix_spawn_file_actions_t *actions,
                           const posix_spawnattr_t *attributes, char *const arguments[], char *const environment[])
{
    static const auto spawn =
        systemOwn<int (*)(pid_t *, const char *, const posix_spawn_file_actions_t *, const posix_spawnattr_t *,
                          char *const[], char *const[])>("posix_spawn");
    const int failed = spawn(pid, path, actions, attributes, arguments, environment);
    if (failed == 0 && std::string_view(path).ends_with("/telvorix_http_fetcher"))
        fetcher = *pid;
    return failed;
}

// Other threads wait for programs too (the session bus's for the one that starts a bus): the
// reaper is the thread that waits for the fetcher.
extern "C" pid_t waitpid(pid_t pid, int *status, int options)
{
    static const auto wait = systemOwn<pid_t (*)(pid_t, int *, int)>("waitpid");
    if (madeAt > 0 && pid == fetcher)
        reaper.by(madeAt);
    return wait(pid, status, options);
}

extern "C" void *dlopen(const char *file, int mode)
{
    static const auto open = systemOwn<void *(*)(const char *, int)>("dlopen");
    if (file && std::string_view(file).ends_with("/libtelvorix_browser.so"))
        engineLoader.by(madeAt);
    return open(file, mode);
}

int main(int argc, char **argv)
{
    inStartUp = true;
    return platform::startUp(argc, argv, &report);
}
