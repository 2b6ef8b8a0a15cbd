#include "platform/drawing.h"

#include <QCoreApplication>
#include <QQuickWindow>
#include <QtGlobal>

namespace platform {
namespace {
Drawing &chosen()
{
    static Drawing instance = Drawing::OpenGL;
    return instance;
}

bool isSet(const QByteArray &value)
{
    return !value.isEmpty() && value != "0";
}

// The user's word, through the toolkit's own variables.
bool userChose(const DisplayFacts &facts)
{
    return !facts.quickBackend.isEmpty() || !facts.rhiBackend.isEmpty() || !facts.glIntegration.isEmpty();
}

bool onX(const DisplayFacts &facts)
{
    return facts.qpaPlatform.isEmpty() || facts.qpaPlatform.startsWith("xcb");
}
} // namespace

Drawing drawingFor(const DisplayFacts &facts)
{
    if (userChose(facts))
        return facts.quickBackend == "software" || facts.glIntegration == "none" ? Drawing::Software : Drawing::OpenGL;
    // Off X (Wayland, offscreen) and with no X server to ask, the engine's default.
    if (!onX(facts) || !facts.xExtensions)
        return Drawing::OpenGL;
    if (isSet(facts.alwaysSoftware))
        return Drawing::Software;
    // Direct rendering, Mesa's (DRI3, DRI2) or NVIDIA's: a GPU draws.
    for (const char *direct : {"DRI3", "DRI2", "NV-GLX"}) {
        if (facts.xExtensions->contains(QLatin1String(direct)))
            return Drawing::OpenGL;
    }
    return Drawing::Software;
}

DisplayFacts displayFacts()
{
    DisplayFacts facts{qgetenv("QT_QPA_PLATFORM"),       qgetenv("QT_QUICK_BACKEND"),      qgetenv("QSG_RHI_BACKEND"),
                       qgetenv("QT_XCB_GL_INTEGRATION"), qgetenv("LIBGL_ALWAYS_SOFTWARE"), std::nullopt};
    // The X server is asked only when nothing above it decides.
    if (!userChose(facts) && onX(facts))
        facts.xExtensions = xServerExtensions();
    return facts;
}

void chooseDrawing()
{
    chosen() = drawingFor(displayFacts());
    if (chosen() == Drawing::Software) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        // The engine makes a GL context at start whatever the scene graph draws with; without the
        // GL integration that context is not made, and no GL driver is loaded at all.
        if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION"))
            qputenv("QT_XCB_GL_INTEGRATION", "none");
    } else {
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    }
}

Drawing chosenDrawing()
{
    return chosen();
}

} // namespace platform
