#pragma once
// How much the browser engine writes to the terminal.
namespace platform {

// The variable that keeps the engine's own logging as it comes: set to anything but "" or "0".
inline constexpr char debugVariable[] = "TELVORIX_DEBUG";

// Call before the QApplication is built. Unless the debug variable is set, the engine's start-up
// report ("Init Parameters"), Chromium's log lines below FATAL, the pages' console messages and the
// routine warnings of drawing in software are not printed. Rules and flags the user gives
// (QT_LOGGING_RULES, a --log-level in QTWEBENGINE_CHROMIUM_FLAGS) still win.
void quietEngineLogging();

} // namespace platform
