#include "client_session.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QThread>

#include <unistd.h>

namespace {
void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("ClientSession: cannot write %s", qPrintable(path));
}
} // namespace

// Server number 1 in automatic mode. With kurumsal.dat empty, the settings load takes the number
// from pbx.dat.
QMap<QString, QByteArray> ClientSession::demoSettings()
{
    return {{QStringLiteral("pbx.dat"), "1"},    {QStringLiteral("server.dat"), ""}, {QStringLiteral("prport.dat"), ""},
            {QStringLiteral("user.dat"), ""},    {QStringLiteral("pass.dat"), ""},   {QStringLiteral("oto.dat"), "1"},
            {QStringLiteral("kurumsal.dat"), ""}};
}

ClientSession::ClientSession(const QMap<QString, QByteArray> &settingsFiles, const Screen &screen,
                             const QMap<QString, QString> &environment)
    : m_desktop(screen.size)
{
    const QDir dir(m_dir.path());
    m_work = dir.filePath(QStringLiteral("work"));
    dir.mkpath(QStringLiteral("work/bin"));
    // Only the files the caller names are written, so leaving one out tests a client that lacks
    // it.
    for (auto it = settingsFiles.begin(); it != settingsFiles.end(); ++it)
        write(dir.filePath(QStringLiteral("work/bin/") + it.key()), it.value());
    const QString tool = dir.filePath(QStringLiteral("work/bin/uzak_destek.exe"));
    QFile::copy(QStringLiteral(TELVORIX_SOURCE_DIR "/tools/demo/uzak_destek"), tool);
    // The copy takes over the source's permissions, so the owner's right to execute is added in
    // case the source lacks it.
    QFile::setPermissions(tool, QFile::permissions(tool) | QFile::ExeOwner);
    start(QStringLiteral(TELVORIX_E2E_CLIENT), m_work, screen, environment);
}

ClientSession::ClientSession(NewUser, const Screen &screen) : m_desktop(screen.size)
{
    const QDir dir(m_dir.path());
    // Where the launcher keeps the user's settings; it makes the folder itself.
    m_work = dir.filePath(QStringLiteral("home/.local/share/telvorix"));
    dir.mkpath(QStringLiteral("etc"));
    // With an empty working directory start() sets none, so the launcher runs in the test's own.
    // The defaults folder it is pointed to was just made and is empty.
    start(QStringLiteral(TELVORIX_E2E_LAUNCHER), QString(), screen,
          {{QStringLiteral("TELVORIX_DEFAULTS_DIR"), dir.filePath(QStringLiteral("etc"))}});
}

void ClientSession::start(const QString &program, const QString &workDir, const Screen &screen,
                          const QMap<QString, QString> &environment)
{
    const QDir dir(m_dir.path());
    for (const char *sub : {"run", "home"})
        dir.mkpath(QString::fromLatin1(sub));
    const QString run = dir.filePath(QStringLiteral("run"));
    m_standin.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_standin.setStandardOutputFile(QProcess::nullDevice());
    m_standin.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral(TELVORIX_SOURCE_DIR "/tools/demo/standin.py"), QStringLiteral("--config-port"),
                     QString::number(TELVORIX_E2E_CONFIG_PORT), QStringLiteral("--proxy-port"),
                     QString::number(TELVORIX_E2E_PROXY_PORT), QStringLiteral("--tls-dir"),
                     QStringLiteral(TELVORIX_E2E_TLS_DIR), QStringLiteral("--run-dir"), run,
                     QStringLiteral("--parent-pid"), QString::number(QCoreApplication::applicationPid())});
    const QDeadlineTimer deadline(15000);
    while (!QFile::exists(run + QStringLiteral("/ready"))) {
        if (deadline.hasExpired() || m_standin.state() == QProcess::NotRunning)
            qFatal("ClientSession: the stand-in did not start (ports %d and %d free? certificate in %s?)",
                   TELVORIX_E2E_CONFIG_PORT, TELVORIX_E2E_PROXY_PORT, TELVORIX_E2E_TLS_DIR);
        // Serves as the pause between looks and also lets QProcess notice an exit; no event loop
        // runs here, so state() would otherwise go on saying the process is running.
        m_standin.waitForFinished(50);
    }
    const QByteArray ready = readFile(run + QStringLiteral("/ready"));
    // Takes what follows the equals sign: "x=45001" and a line break give "45001". Without an
    // equals sign, indexOf() gives -1 and the whole text is taken.
    const QByteArray webPort = ready.mid(ready.indexOf('=') + 1).trimmed();

    QProcessEnvironment env = m_desktop.environment();
    // Only the test's folders: the client's key and the engine's caches.
    env.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
    // The XDG variables take precedence over HOME, so any left from the test's caller would lead
    // the client out of the temporary folder.
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "QTWEBENGINE_DISABLE_SANDBOX"})
        env.remove(QString::fromLatin1(name));
    // The client's terminal output as a user's start gives it, whatever the test's caller set.
    for (const char *name : {"TELVORIX_DEBUG", "QT_LOGGING_RULES"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("TELVORIX_DEMO_RUN_DIR"), run); // inherited by what the client starts: end_tools finds it
    // Scaling set by the test's caller would shift every designed click position; only the scale
    // of `screen` may count, and at 1 the variable stays unset.
    for (const char *name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING"})
        env.remove(QString::fromLatin1(name));
    if (screen.scale != 1)
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(screen.scale));
    QString flags =
        QStringLiteral("--host-resolver-rules=\"MAP *.telvorix.test 127.0.0.1:%1\"").arg(QString::fromLatin1(webPort));
    // Chromium refuses to start as root while its sandbox is on.
    if (::geteuid() == 0)
        flags.prepend(QStringLiteral("--no-sandbox "));
    env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), flags);
    // Inserted last, so a test's own variables win over everything set above.
    for (auto it = environment.begin(); it != environment.end(); ++it)
        env.insert(it.key(), it.value());
    m_client.setProcessEnvironment(env);
    if (!workDir.isEmpty())
        m_client.setWorkingDirectory(workDir);
    m_client.setStandardOutputFile(QProcess::nullDevice());
    m_client.setStandardErrorFile(run + QStringLiteral("/client.log"));
    m_client.start(program, {});
    if (!m_client.waitForStarted(10000))
        qFatal("ClientSession: %s does not start", qPrintable(program));
}

ClientSession::~ClientSession()
{
    // What the screen showed when a check failed, beside the test's executable.
    if (QTest::currentTestFailed())
        m_desktop.screenshot(QCoreApplication::applicationDirPath() + QLatin1Char('/')
                             + QString::fromLatin1(QTest::currentTestFunction()) + QStringLiteral("-failed.png"));
    stopProcess(m_client, 5000);
    // What the client started (the remote-support tool), as the demo ends it.
    QProcess::execute(QStringLiteral(TELVORIX_SOURCE_DIR "/tools/demo/end_tools"),
                      {m_dir.filePath(QStringLiteral("run"))});
    stopProcess(m_standin, 5000);
}

QByteArray ClientSession::settingsFile(const QString &name) const
{
    return readFile(m_work + QStringLiteral("/bin/") + name);
}

// The main window and the message boxes share one title, so the size tells them apart: at least
// 1000 wide here, under 800 by 300 in answerBox().
Desktop::WindowId ClientSession::waitForMainWindow(int timeoutMs) const
{
    return m_desktop.waitForWindow(
        QStringLiteral("^Telvorix Müşteri Paneli$"),
        [this](Desktop::WindowId w) { return m_desktop.geometry(w).width() >= 1000; }, timeoutMs);
}

// True only if a box came up and was gone within five seconds of Enter. A box of 400 by 150
// qualifies; a window 900 wide is taken for neither a box nor the main window.
bool ClientSession::answerBox(int timeoutMs)
{
    const Desktop::WindowId box = m_desktop.waitForWindow(
        QStringLiteral("^Telvorix Müşteri Paneli$"),
        [this](Desktop::WindowId w) {
            const QRect g = m_desktop.geometry(w);
            return g.width() < 800 && g.height() < 300;
        },
        timeoutMs);
    if (!box)
        return false;
    m_desktop.activate(box);
    m_desktop.key(QStringLiteral("Return"));
    return m_desktop.waitUntilGone(box, 5000);
}

Desktop::WindowId ClientSession::openSettings(int *boxes)
{
    m_desktop.click(waitForMainWindow(10000), designed::cxButton2);
    Desktop::WindowId ayar = 0;
    waitFor(
        [&] {
            ayar = m_desktop.waitForWindow(QStringLiteral("^Ayarlar$"), {}, 200);
            // A box can come up before the dialog does, so each round looks for the dialog and
            // then answers at most one box. answerBox() stands before the test of `boxes`, so
            // boxes are answered even when the caller does not count them.
            if (!ayar && answerBox(200) && boxes)
                ++*boxes;
            return ayar != 0;
        },
        30000);
    // Zero if the dialog has not appeared within about 30 seconds.
    return ayar;
}

void ClientSession::chooseServer(Desktop::WindowId ayar, const QString &number)
{
    m_desktop.click(ayar, designed::pbx);
    // Gives the list time to open before the number is typed; the second pause lets it close
    // again.
    QTest::qSleep(300);
    m_desktop.key(number);
    m_desktop.key(QStringLiteral("Return"));
    QTest::qSleep(300);
}

bool ClientSession::panelAskedThroughConnectionServer(const QString &host, int timeoutMs) const
{
    const QString tunnel = QStringLiteral("CONNECT %1:443").arg(host);
    return waitFor(
        [&] {
            if (!proxyRequestLines().contains(tunnel.toUtf8() + " HTTP/1.1"))
                return false;
            for (const Request &r : requests(QStringLiteral("panel")))
                if (r.target == QStringLiteral("/dahili") && r.host == host && r.via.startsWith(tunnel))
                    return true;
            return false;
        },
        timeoutMs);
}

std::vector<ClientSession::Request> ClientSession::requests() const
{
    std::vector<Request> all;
    for (const QByteArray &line : readFile(m_dir.filePath(QStringLiteral("run/requests.log"))).split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        // An empty line, or a last one still being written, does not parse and gives an empty
        // object. It is skipped, and a later call reads it whole.
        if (o.isEmpty())
            continue;
        all.push_back({o[QStringLiteral("peer")].toString(), o[QStringLiteral("client")].toString(),
                       o[QStringLiteral("method")].toString(), o[QStringLiteral("target")].toString(),
                       o[QStringLiteral("host")].toString(), o[QStringLiteral("via")].toString(),
                       o[QStringLiteral("status")].toInt()});
    }
    return all;
}

std::vector<ClientSession::Request> ClientSession::requests(const QString &peer) const
{
    std::vector<Request> some;
    for (const Request &r : requests())
        if (r.peer == peer)
            some.push_back(r);
    return some;
}

// Cuts the request out of each matching log line: one ending in "]: Request (file descriptor 7):
// GET / HTTP/1.1" gives "GET / HTTP/1.1". The search for the closing bracket starts at the marker,
// so text before it cannot mislead.
QList<QByteArray> ClientSession::proxyRequestLines() const
{
    QList<QByteArray> lines;
    static const QByteArray marker = "]: Request (file descriptor ";
    for (const QByteArray &line : readFile(m_dir.filePath(QStringLiteral("run/tinyproxy.log"))).split('\n')) {
        const qsizetype at = line.indexOf(marker);
        const qsizetype colon = at < 0 ? -1 : line.indexOf("): ", at);
        if (colon > 0)
            lines << line.mid(colon + 3).trimmed();
    }
    return lines;
}

// The condition is tested before the deadline, so it runs at least once even with a timeout of
// zero. A slow condition can overrun the time, as it is never interrupted.
bool ClientSession::waitFor(const std::function<bool()> &condition, int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(100);
    }
    return true;
}

int ClientSession::waitForExit(int timeoutMs)
{
    if (!m_client.waitForFinished(timeoutMs))
        return -1;
    // The exit code means nothing after a crash, so a crash gives -1 just as a timeout does.
    return m_client.exitStatus() == QProcess::NormalExit ? m_client.exitCode() : -1;
}

QByteArray ClientSession::clientErrors() const
{
    // While the client still runs, this is what it has written to its standard error so far.
    return readFile(m_dir.filePath(QStringLiteral("run/client.log")));
}
