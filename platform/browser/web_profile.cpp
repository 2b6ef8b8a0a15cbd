/*
 * Builds the web engine profile at the first webProfile() call and returns the same pointer until
 * a post routine deletes it along with the application object.
 */
#include "platform/browser/web_profile.h"

#include "platform/browser/downloads.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>

namespace platform::browser {
namespace {

QWebEngineProfile *&instance()
{
    static QWebEngineProfile *profile = nullptr;
    return profile;
}

// With the default XDG folders this gives ~/.local/share/telvorix/browser for data and
// ~/.cache/telvorix/browser for the cache. The generic locations do not contain the application's
// name, so the paths do not depend on it.
QString folder(QStandardPaths::StandardLocation location)
{
    return QDir(QStandardPaths::writableLocation(location)).filePath(QStringLiteral("telvorix/browser"));
}

// Runs before the engine's own clean-up (routines run last added first); the cookie store is
// written out when its profile goes.
void releaseProfile()
{
    delete instance();
    instance() = nullptr;
}

} // namespace

QWebEngineProfile *webProfile()
{
    if (!instance()) {
        auto *profile = new QWebEngineProfile(QStringLiteral("telvorix"));
        profile->setPersistentStoragePath(folder(QStandardPaths::GenericDataLocation));
        profile->setCachePath(folder(QStandardPaths::GenericCacheLocation));
        profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
        profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
        profile->setHttpAcceptLanguage(QStringLiteral("tr-TR,tr;q=0.9"));
        QObject::connect(profile, &QWebEngineProfile::downloadRequested, profile, &askWhereToSave);
        instance() = profile;
        // Registered inside the branch that builds the profile, so each profile built gets one
        // release.
        qAddPostRoutine(releaseProfile);
    }
    return instance();
}

} // namespace platform::browser
