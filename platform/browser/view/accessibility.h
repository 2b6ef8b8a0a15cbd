#pragma once
// A screen reader gets the pages' content (links, text, fields with their names) on AT-SPI when the
// desktop's accessibility is on: the org.a11y.Status properties IsEnabled or ScreenReaderEnabled
// on the session bus, or QT_LINUX_ACCESSIBILITY_ALWAYS_ON, as Qt's own bridge reads them. The
// engine builds a page's accessible tree only when told so at its start; when accessibility is off
// it is not told, and builds none.
namespace platform::browser {

// Call before the engine starts (the first web profile).
void exposePagesWhenAccessibilityIsOn();

// Whether the desktop's accessibility is on now: QT_LINUX_ACCESSIBILITY_ALWAYS_ON, Qt's bridge
// active, or the session bus says so.
bool desktopAccessibilityIsOn();
// What the session bus says: org.a11y.Status's IsEnabled or ScreenReaderEnabled, when the bus
// carries the accessibility service.
bool accessibilityOnTheBus();

} // namespace platform::browser
