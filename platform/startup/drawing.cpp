#include "platform/startup/drawing.h"

#include <QCoreApplication>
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
    // What the engine needs of the toolkit before the application object, set here because the
    // engine itself is loaded after it: one context shared among its views. The engine reads it also
    // when it draws in software (where it cannot be made, and that is routine).
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (chosen() == Drawing::Software) {
        // The scene graph's software backend, asked for by the variable the toolkit reads when the
        // engine's first view is made.
        qputenv("QT_QUICK_BACKEND", "software");
        // The engine makes a GL context at start whatever the scene graph draws with; without the
        // GL integration that context is not made, and no GL driver is loaded at all.
        if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION"))
            qputenv("QT_XCB_GL_INTEGRATION", "none");
    } else if (qEnvironmentVariableIsEmpty("QSG_RHI_BACKEND")) {
        // The scene graph on OpenGL, the engine's own drawing.
        qputenv("QSG_RHI_BACKEND", "opengl");
    }
}

Drawing chosenDrawing()
{
    return chosen();
}

} // namespace platform
