#pragma once
// How the windows and the browser engine draw: through OpenGL, or on the processor.
//
// On an X server without direct rendering (Xvfb, a VNC or forwarded display, a virtual machine
// without 3D) OpenGL is drawn by the processor all the same: the engine's GPU features are off for
// such drivers anyway, and the GL path costs the shader compiler's memory (some 35 MiB of the
// main process) and its compiles on the main thread at the first frames. There the scene graph
// draws in software and the engine composes its pages in software. Everywhere else the engine's
// default stands: OpenGL, with contexts shared as its views need.
#include <QByteArray>
#include <QStringList>

#include <optional>

namespace platform {

enum class Drawing { OpenGL, Software };

// What the choice is made from: the process's environment and the X server it will talk to.
struct DisplayFacts {
    QByteArray qpaPlatform;    // QT_QPA_PLATFORM
    QByteArray quickBackend;   // QT_QUICK_BACKEND
    QByteArray rhiBackend;     // QSG_RHI_BACKEND
    QByteArray glIntegration;  // QT_XCB_GL_INTEGRATION
    QByteArray alwaysSoftware; // LIBGL_ALWAYS_SOFTWARE
    // The X server's extensions; none when no X server was reached (or none was looked for).
    std::optional<QStringList> xExtensions;
};

// The choice for these facts. A drawing the user asked for in the environment is kept.
Drawing drawingFor(const DisplayFacts &facts);

// The facts of this process: its environment and, when it will run on X, its X server's extensions
// (one round trip on a connection of its own).
DisplayFacts displayFacts();

// Call before the QApplication is built: makes the choice for displayFacts() and sets the toolkit
// up for it; chosenDrawing() gives the choice afterwards.
void chooseDrawing();
Drawing chosenDrawing();

// The X server's extensions (platform/startup/drawing_x11.cpp); none when it cannot be reached.
std::optional<QStringList> xServerExtensions();

} // namespace platform
