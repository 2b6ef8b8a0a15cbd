#include "window_manager.h"

#include "x_windows.h"

#include <QDeadlineTimer>
#include <QTest>

#include <csignal>
#include <sys/prctl.h>

WindowManager::WindowManager(const QString &program)
{
    // icewm reads the user's own settings from this folder, here an empty one.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ICEWM_PRIVCFG"), m_settings.path());
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    // Should this process die before it stops the window manager, the window manager goes too and
    // leaves the display bare for the tests that follow.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    const QStringList arguments =
        program == QLatin1String("openbox") ? QStringList{QStringLiteral("--sm-disable")} : QStringList{};
    m_process.start(program, arguments);
    m_process.waitForStarted(5000);
}

WindowManager::~WindowManager()
{
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool WindowManager::managesNewWindows()
{
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        if (x_windows::windowManagerRunning()) {
            const x_windows::FakeWindow probe("telvorix-probe");
            if (QTest::qWaitFor([&] { return x_windows::isFramed(probe.id()); }, 300))
                return true;
        } else {
            QTest::qWait(50);
        }
    }
    return false;
}
