/*
 * Applies zoom levels to a view and keeps one level per host, in memory for the run and in a JSON
 * file between runs. stepZoom picks the neighbouring step and hands it to setZoom, which applies
 * it, stores it under the view's current host and shows the indicator. In the other direction,
 * followZoomPerHost listens to URL changes and applies the stored level without saving or showing
 * anything.
 */
#include "platform/browser/page_tools/zoom.h"

#include "platform/browser/network/web_profile.h"
#include "platform/browser/page_tools/zoom_indicator.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <algorithm>
#include <cmath>

namespace platform::browser {
namespace {

QString levelsFile()
{
    return QDir(webProfile()->persistentStoragePath()).filePath(QStringLiteral("zoom.json"));
}

// Read at the first page of the run, written at each change.
QJsonObject &levels()
{
    // Initialised once, on the first call; later calls share this object. A missing or unparsable
    // file gives an empty object, so each host starts at 1.0.
    static QJsonObject read = [] {
        QFile file(levelsFile());
        if (!file.open(QIODevice::ReadOnly))
            return QJsonObject();
        return QJsonDocument::fromJson(file.read(64 * 1024)).object();
    }();
    return read;
}

bool same(double a, double b)
{
    // Half a percent of tolerance: 0.33 counts as 1/3, while the closest steps, 0.05 apart, stay
    // distinct.
    return std::abs(a - b) < 0.005;
}

QString hostOf(const QWebEngineView &view)
{
    return view.url().host().toLower();
}

} // namespace

const std::vector<double> &zoomSteps()
{
    static const std::vector<double> steps{0.25, 1 / 3.0, 0.5,  2 / 3.0, 0.75, 0.8, 0.9, 1.0, 1.1,
                                           1.25, 1.5,     1.75, 2.0,     2.5,  3.0, 4.0, 5.0};
    return steps;
}

double steppedZoom(double factor, int steps)
{
    const auto &all = zoomSteps();
    if (steps > 0) {
        // Skipping a step that is the same as the factor keeps a rounded value from sticking: from
        // 0.33 the next level up is 0.5, not 1/3.
        const auto up = std::find_if(all.begin(), all.end(), [&](double s) { return s > factor && !same(s, factor); });
        return up == all.end() ? all.back() : *up;
    }
    const auto down = std::find_if(all.rbegin(), all.rend(), [&](double s) { return s < factor && !same(s, factor); });
    return down == all.rend() ? all.front() : *down;
}

double rememberedZoom(const QString &host)
{
    // An absent or non-numeric entry reads as 1.0, and the clamp covers file values outside the
    // steps.
    const double factor = levels().value(host).toDouble(1.0);
    return std::clamp(factor, zoomSteps().front(), zoomSteps().back());
}

void rememberZoom(const QString &host, double factor)
{
    if (host.isEmpty())
        return;
    // 1.0 is what a missing entry means, so it is removed instead of stored.
    if (same(factor, 1.0))
        levels().remove(host);
    else
        levels().insert(host, factor);
    // A level that cannot be written is only not remembered; the page keeps it.
    QDir().mkpath(QFileInfo(levelsFile()).path());
    // QSaveFile replaces the old file only at commit(), so a failed write leaves the previous
    // levels intact.
    QSaveFile file(levelsFile());
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(levels()).toJson(QJsonDocument::Compact));
        file.commit();
    }
}

void setZoom(QWebEngineView &view, double factor)
{
    factor = std::clamp(factor, zoomSteps().front(), zoomSteps().back());
    view.setZoomFactor(factor);
    rememberZoom(hostOf(view), factor);
    ZoomIndicator::show(view);
}

void stepZoom(QWebEngineView &view, int steps)
{
    setZoom(view, steppedZoom(view.zoomFactor(), steps));
}

void followZoomPerHost(QWebEngineView &view)
{
    QObject::connect(&view, &QWebEngineView::urlChanged, &view, [&view](const QUrl &url) {
        const QString host = url.host().toLower();
        if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
            return;
        // Calls setZoomFactor directly: going through setZoom would rewrite the file and pop up
        // the indicator on navigation.
        const double factor = rememberedZoom(host);
        if (!same(view.zoomFactor(), factor))
            view.setZoomFactor(factor);
    });
}

} // namespace platform::browser
