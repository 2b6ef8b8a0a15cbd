#pragma once
// Zoom of a view, in the steps a Chromium browser takes (25 % to 500 %), remembered per host in the
// web profile's folder so that a host comes back at its level in the next run. The short indicator
// (ZoomIndicator) is made at the first change.
#include <QString>

#include <vector>

class QWebEngineView;

namespace platform::browser {

// The levels in order, as factors: 0.25 … 1.0 … 5.0.
const std::vector<double> &zoomSteps();
// The next level up (`steps` > 0) or down from `factor`, stopping at the ends.
double steppedZoom(double factor, int steps);

// The levels remembered per host, kept in the profile's folder as "zoom.json".
double rememberedZoom(const QString &host);
void rememberZoom(const QString &host, double factor);

// Sets `view`'s level (and remembers it for the page's host), and shows the indicator.
void setZoom(QWebEngineView &view, double factor);
void stepZoom(QWebEngineView &view, int steps);
// Gives each page of `view` its host's remembered level.
void followZoomPerHost(QWebEngineView &view);

} // namespace platform::browser
