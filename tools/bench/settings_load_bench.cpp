// The settings load's four requests (the client's own retrieval, one new client per run as the
// load makes it) against curl fetching the same four files from the same loopback server in one
// invocation. The client's transfers are made by its fetcher process: at start the entry has it
// started before the application object, so the load finds it up; a later load (AYARLAR) starts
// it. Both are timed: the first against the sum of curl's own four transfer times (the transfers
// alone), the second against the whole curl process (a process started, four transfers). Prints
// the medians, the 90th percentiles and the two ratios.
//
// Built as the target bench_settings_load; needs curl on the PATH. Run it on its own:
//   tools/bench/settings_load [--runs N]          builds it in build/ (or $TELVORIX_BUILD_DIR), runs it
//   <build>/tools/bench/bench_settings_load [--runs N]
// N runs of each, interleaved, after five warm-up runs (default 200). It needs no display (offscreen
// platform unless QT_QPA_PLATFORM is set) and contacts only its own server on 127.0.0.1.
#include "platform/files/text_buffer.h"
#include "platform/http/http_client.h"
#include "platform/startup/endpoints.h"
#include "settings/ayarlar_ekrani.h"
#include "settings/settings_load.h"
#include "shared/client_state.h"
#include "support/loopback_server.h"
#include "support/window_controls.h"

#include <QApplication>
#include <QLabel>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

// How long before the load the fetcher is started for the first figure: about the application
// object's making, which it overlaps at start (the steps figure of tools/bench/bench).
constexpr int fetcherUpMs = 20;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double percentile90(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, v.size() * 9 / 10)];
}

struct CurlRun {
    double wallMs = 0;      // from spawn to exit
    double transfersMs = 0; // the sum of curl's own time_total of the four transfers
    int connects = 0;       // new connections it made
    bool ok = false;
};

// One curl process fetching the four addresses; its -w lines come back through a pipe.
CurlRun runCurl(const std::vector<std::string> &urls)
{
    std::vector<std::string> args{"curl", "-s", "--noproxy", "*", "-w", "%{http_code} %{time_total} %{num_connects}\n"};
    for (const std::string &url : urls) {
        args.push_back("-o");
        args.push_back("/dev/null");
        args.push_back(url);
    }
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    if (::pipe(out) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    CurlRun run;
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "curl", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return {};
    }
    std::string text;
    char chunk[512];
    for (ssize_t n; (n = ::read(out[0], chunk, sizeof chunk)) > 0;)
        text.append(chunk, size_t(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.wallMs = msSince(start);

    int lines = 0;
    bool all200 = true;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        int code = 0, connects = 0;
        double seconds = 0;
        if (std::sscanf(text.c_str() + at, "%d %lf %d", &code, &seconds, &connects) == 3) {
            ++lines;
            all200 = all200 && code == 200;
            run.transfersMs += seconds * 1000;
            run.connects += connects;
        }
        at = end == std::string::npos ? text.size() : end + 1;
    }
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && lines == 4 && all200;
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    int runs = 200;
    const QStringList args = QCoreApplication::arguments();
    if (const qsizetype at = args.indexOf(QStringLiteral("--runs")); at > 0 && at + 1 < args.size())
        runs = std::max(1, args.at(at + 1).toInt());

    LoopbackServer server;
    server.setReply("/Upload/Files/server.dat", LoopbackServer::Reply::ok("127.0.0.3"));
    server.setReply("/Upload/Files/prport.dat", LoopbackServer::Reply::ok("3128"));
    server.setReply("/Upload/Files/user.dat", LoopbackServer::Reply::ok("kullanici"));
    server.setReply("/Upload/Files/pass.dat", LoopbackServer::Reply::ok("gizli12"));

    platform::Endpoints endpoints;
    endpoints.configHost = QString::fromLatin1(server.hostPort());
    shared::ClientState state(endpoints, platform::ClickableStep([] {}), platform::ClickableStep([] {}));
    Tayar ayar(state);

    std::vector<std::string> urls;
    for (const char *file : {"server", "prport", "user", "pass"})
        urls.push_back("http://" + server.hostPort().toStdString() + "/Upload/Files/" + file + ".dat");

    // Warm both up: the library's first use, the page cache of the curl binary.
    for (int i = 0; i < 5; ++i) {
        settings::retrieveConnectionServer(endpoints, ayar);
        runCurl(urls);
    }

    const auto timedLoad = [&](std::vector<double> &into) {
        const int connectionsBefore = server.connectionsAccepted();
        const Clock::time_point start = Clock::now();
        settings::retrieveConnectionServer(endpoints, ayar);
        into.push_back(msSince(start));
        return server.connectionsAccepted() == connectionsBefore + 1
               && controls::autoserver(ayar)->text() == QLatin1String("127.0.0.3");
    };
    std::vector<double> client, clientStarting, curlWall, curlTransfers;
    int curlFailures = 0, curlExtraConnections = 0;
    for (int i = 0; i < runs; ++i) {
        // Up well before the load, as the application object's making gives it at start.
        platform::HttpClient::prepare();
        std::this_thread::sleep_for(std::chrono::milliseconds(fetcherUpMs));
        if (!timedLoad(client) || !timedLoad(clientStarting)) {
            std::fprintf(stderr, "the retrieval did not make its four requests over one connection\n");
            return 1;
        }
        const CurlRun run = runCurl(urls);
        if (!run.ok) {
            ++curlFailures;
            continue;
        }
        curlWall.push_back(run.wallMs);
        curlTransfers.push_back(run.transfersMs);
        curlExtraConnections += run.connects - 1;
    }
    if (curlWall.empty()) {
        std::fprintf(stderr, "curl did not fetch the four files (is curl installed?)\n");
        return 1;
    }

    const double ours = median(client);
    const double starting = median(clientStarting);
    std::printf("settings load, four GETs over one connection to a loopback server, %d runs each\n", runs);
    std::printf("  client (libcurl, fetcher up)   median %8.3f ms   p90 %8.3f ms   (at start: started %d ms before)\n",
                ours, percentile90(client), fetcherUpMs);
    std::printf("  client, fetcher started        median %8.3f ms   p90 %8.3f ms   (a later load: AYARLAR)\n", starting,
                percentile90(clientStarting));
    std::printf("  curl, one invocation           median %8.3f ms   p90 %8.3f ms   (whole process)\n", median(curlWall),
                percentile90(curlWall));
    std::printf("  curl, its four transfers       median %8.3f ms   p90 %8.3f ms   (sum of time_total)\n",
                median(curlTransfers), percentile90(curlTransfers));
    std::printf("  ratio client / curl transfers  %.3f   (fetcher up)\n", ours / median(curlTransfers));
    std::printf("  ratio client / curl process    %.3f   (fetcher started)\n", starting / median(curlWall));
    if (curlFailures || curlExtraConnections)
        std::printf("  note: %d curl runs failed, %d extra connections made by curl\n", curlFailures,
                    curlExtraConnections);
    return 0;
}
