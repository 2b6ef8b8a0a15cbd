// How the process is set up for the browser engine before the application object: the drawing
// chosen for the display, the engine's flags, the helper processes it starts and the lines it may
// print routinely.
#include "platform/startup/drawing.h"
#include "platform/startup/engine_flags.h"
#include "platform/startup/engine_logging.h"
#include "support/program_run.h"
#include "support/scoped_env.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QOpenGLContext>
#include <QScreen>
#include <QSignalSpy>
#include <QWebEngineView>

#include <optional>

using platform::DisplayFacts;
using platform::Drawing;

// Checks the start-up choices in two ways. Table rows feed made-up display facts and flag strings
// to the platform functions, while the page and zygote tests look at the running engine through
// the screen, the GL share context and /proc. DisplayFacts and Drawing travel through QFETCH as
// QVariant columns, which is why they are declared as metatypes. The warnings test swaps the
// process-wide message handler and collects into a global list, so it has to put the handler back
// itself.
Q_DECLARE_METATYPE(DisplayFacts)
Q_DECLARE_METATYPE(Drawing)

namespace {

// Fields other than the extensions keep their defaults, so a row differs from a plain display only
// in what it names.
DisplayFacts onX(QStringList extensions)
{
    DisplayFacts facts;
    facts.xExtensions = std::move(extensions);
    return facts;
}

// GLX is listed here without DRI2, DRI3 or an NV- extension, so GLX alone must not be enough to
// choose OpenGL. The two lists below extend this one and must stay after it, since globals in one
// file are initialised from top to bottom.
const QStringList xvfb = {"BIG-REQUESTS", "Composite", "GLX",    "MIT-SHM",
                          "RANDR",        "RENDER",    "XFIXES", "XInputExtension"};
const QStringList xorgMesa = xvfb + QStringList{"DRI2", "DRI3", "Present"};
const QStringList xorgNvidia = xvfb + QStringList{"NV-CONTROL", "NV-GLX"};

// The processes whose parent is this one, by their command lines.
QStringList childCommandLines()
{
    QStringList lines;
    const qint64 self = QCoreApplication::applicationPid();
    // /proc also holds folders that are not processes, such as "sys"; toLongLong() turns those
    // names into 0.
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        if (parentPid(pid.toLongLong()) != self)
            continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        // A process may end between the listing and this open, and is then left out. The kernel
        // separates arguments with NUL bytes; as spaces they can be searched and printed as one
        // line.
        if (cmdline.open(QIODevice::ReadOnly))
            lines << QString::fromLocal8Bit(cmdline.readAll().replace('\0', ' '));
    }
    return lines;
}

// This process's threads by name: a GL driver that draws on the processor runs threads of its own.
QStringList threadNames()
{
    QStringList names;
    // Each thread has a folder here, and its comm file ends in a newline, hence the trimming.
    for (const QString &task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (comm.open(QIODevice::ReadOnly))
            names << QString::fromLatin1(comm.readAll().trimmed());
    }
    return names;
}

// Global because a Qt message handler is a plain function pointer and cannot carry state of its
// own.
QStringList captured;
void capture(QtMsgType, const QMessageLogContext &, const QString &message)
{
    captured << message;
}

} // namespace

class EngineSetupTest : public QObject {
    Q_OBJECT
private slots:
    void drawingForTheDisplay_data()
    {
        QTest::addColumn<DisplayFacts>("facts");
        QTest::addColumn<Drawing>("expected");
        // Takes the facts by value and returns the changed copy. The field is a pointer to member,
        // so one helper serves every override.
        const auto with = [](DisplayFacts facts, auto field, QByteArray value) {
            facts.*field = value;
            return facts;
        };
        QTest::newRow("Xvfb: GLX without direct rendering") << onX(xvfb) << Drawing::Software;
        QTest::newRow("Xorg with Mesa's DRI3 and DRI2") << onX(xorgMesa) << Drawing::OpenGL;
        QTest::newRow("Xorg with DRI2 only") << onX(xvfb + QStringList{"DRI2"}) << Drawing::OpenGL;
        QTest::newRow("Xorg with NVIDIA's GL") << onX(xorgNvidia) << Drawing::OpenGL;
        // An X server that answered without GLX gives Software, whereas the next row, with no
        // extension list at all, gives OpenGL: no answer is not read as a missing GLX.
        QTest::newRow("an X server without GLX") << onX({"RANDR", "RENDER"}) << Drawing::Software;
        QTest::newRow("no X server reached") << DisplayFacts{} << Drawing::OpenGL;
        // The same extensions as the first row, yet OpenGL: with another platform than xcb the X
        // server's list does not decide.
        QTest::newRow("Wayland") << with(onX(xvfb), &DisplayFacts::qpaPlatform, "wayland") << Drawing::OpenGL;
        QTest::newRow("xcb asked for by name")
            << with(onX(xvfb), &DisplayFacts::qpaPlatform, "xcb") << Drawing::Software;
        QTest::newRow("Mesa told to draw in software")
            << with(onX(xorgMesa), &DisplayFacts::alwaysSoftware, "1") << Drawing::Software;
        // The value counts, not the mere presence of the variable: "1" gives Software and "0"
        // leaves the choice to the display.
        QTest::newRow("Mesa's software switch at 0")
            << with(onX(xorgMesa), &DisplayFacts::alwaysSoftware, "0") << Drawing::OpenGL;
        QTest::newRow("user: software scene graph")
            << with(onX(xorgMesa), &DisplayFacts::quickBackend, "software") << Drawing::Software;
        QTest::newRow("user: no GL integration")
            << with(onX(xorgMesa), &DisplayFacts::glIntegration, "none") << Drawing::Software;
        // An explicit request for GL beats the display's lack of direct rendering, here and in the
        // next row.
        QTest::newRow("user: GLX integration on Xvfb")
            << with(onX(xvfb), &DisplayFacts::glIntegration, "xcb_glx") << Drawing::OpenGL;
        QTest::newRow("user: OpenGL through the RHI on Xvfb")
            << with(onX(xvfb), &DisplayFacts::rhiBackend, "opengl") << Drawing::OpenGL;
    }
    void drawingForTheDisplay()
    {
        QFETCH(DisplayFacts, facts);
        QFETCH(Drawing, expected);
        QCOMPARE(platform::drawingFor(facts), expected);
    }

    // The process was prepared as the client's: on this display the page is drawn all the same,
    // and in software no GL context is made, so no GL driver runs.
    void pageDrawnOnThisDisplay()
    {
        // Checked first, because without an answer from the server the comparison below would say
        // nothing about this display.
        const std::optional<QStringList> extensions = platform::xServerExtensions();
        QVERIFY2(extensions && extensions->contains(QLatin1String("RANDR")), "the test's X server answers");
        QCOMPARE(platform::chosenDrawing(), platform::drawingFor(platform::displayFacts()));

        QWebEngineView view;
        view.resize(320, 200);
        // The spy exists before setHtml(), so the signal cannot be missed.
        QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
        view.setHtml(QStringLiteral("<body style='margin:0;background:#10e060'></body>"));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, 15000);
        // Grabs from the screen rather than rendering the widget, so the colour proves that the
        // frame got there. The point (160, 100) is the middle of the 320 by 200 view.
        const auto centre = [&] { return view.screen()->grabWindow(view.winId()).toImage().pixelColor(160, 100); };
        // Retried, since loadFinished does not promise that the frame is already on the screen.
        QTRY_COMPARE_WITH_TIMEOUT(centre(), QColor(0x10, 0xe0, 0x60), 10000);

        if (platform::chosenDrawing() == Drawing::Software) {
            // The engine's shared context is asked for all the same, and not made.
            const QOpenGLContext *shared = QOpenGLContext::globalShareContext();
            // A context object may exist without a usable context behind it, so either no object
            // or an invalid one passes.
            QVERIFY2(!shared || !shared->isValid(), "no GL context");
            // llvmpipe is Mesa's processor-drawn GL driver; its worker threads carry its name and
            // would show that it was loaded.
            QVERIFY2(threadNames().filter(QLatin1String("llvmpipe")).isEmpty(), qPrintable(threadNames().join(' ')));
        }
    }

    // Beside the zygote the pages' processes come from, the engine starts no second one for
    // unsandboxed helpers.
    void oneZygote()
    {
        QWebEngineView view;
        QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
        view.setHtml(QStringLiteral("<p>zygotes</p>"));
        // The processes are listed only after a page has loaded, when the engine must have started
        // what it needs for one.
        QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, 15000);
        // Both checks use one snapshot, so they judge the same set of processes.
        const QStringList children = childCommandLines();
        QVERIFY2(children.filter(QLatin1String("--type=zygote")).size() == 1, qPrintable(children.join('\n')));
        QVERIFY2(children.filter(QLatin1String("--no-zygote-sandbox")).isEmpty(), qPrintable(children.join('\n')));
    }

    void engineFlagAdded_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("flag");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("none yet") << QByteArray() << QByteArray("--log-level=3") << QByteArray("--log-level=3");
        QTest::newRow("after others") << QByteArray("--host-resolver-rules=MAP * 127.0.0.1")
                                      << QByteArray("--log-level=3")
                                      << QByteArray("--host-resolver-rules=MAP * 127.0.0.1 --log-level=3");
        // Flags are matched by name, not by whole text: --log-level=0 already gives --log-level,
        // so the =3 is not added.
        QTest::newRow("the user's value wins")
            << QByteArray("--log-level=0") << QByteArray("--log-level=3") << QByteArray("--log-level=0");
        QTest::newRow("a flag without value, given")
            << QByteArray("--a --no-unsandboxed-zygote") << QByteArray("--no-unsandboxed-zygote")
            << QByteArray("--a --no-unsandboxed-zygote");
        // "--log-level" is also the beginning of "--log-levels", so a bare prefix search would
        // wrongly drop the new flag.
        QTest::newRow("a longer name is another flag") << QByteArray("--log-levels=1") << QByteArray("--log-level=3")
                                                       << QByteArray("--log-levels=1 --log-level=3");
    }
    void engineFlagAdded()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, flag);
        QFETCH(QByteArray, after);
        ScopedEnv env("QTWEBENGINE_CHROMIUM_FLAGS", before);
        platform::addEngineFlag(flag.constData());
        QCOMPARE(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), after);
    }

    // Drawing in software, the toolkit and the engine each say once that they found no GL; those
    // lines are routine and kept off the terminal, any other warning is shown.
    void routineWarningsKeptOff()
    {
        captured.clear();
        // Installed before quietEngineLogging(), so that whatever the quieting lets through ends
        // in the list.
        const QtMessageHandler testsOwn = qInstallMessageHandler(&capture);
        ScopedEnv env(platform::debugVariable, QByteArray());
        platform::quietEngineLogging();
        qWarning("QXcbIntegration: Cannot create platform OpenGL context, neither GLX nor EGL are enabled");
        qWarning("No suitable graphics backend found\n");
        // Begins like the routine line above but goes on, so dropping lines by their beginning
        // would lose a real warning.
        qWarning("No suitable graphics backend found for the page");
        // Put back before the comparison, because a failing QCOMPARE returns at once and would
        // leave capture() installed for the rest of the run.
        qInstallMessageHandler(testsOwn);
        QCOMPARE(captured, QStringList{QStringLiteral("No suitable graphics backend found for the page")});
    }
};

TELVORIX_TEST_MAIN(EngineSetupTest)
#include "tst_engine_setup.moc"
