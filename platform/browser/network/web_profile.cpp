#include "platform/browser/network/web_profile.h"

#include "platform/browser/network/proxy_take_up.h"
#include "platform/browser/notifications/notifications.h"
#include "platform/browser/questions/where_to_save.h"
#include "platform/browser/view/accessibility.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QWebEngineDownloadRequest>
#include <QWebEngineNotification>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace platform::browser {
namespace {

QWebEngineProfile *&instance()
{
    static QWebEngineProfile *profile = nullptr;
    return profile;
}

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
        exposePagesWhenAccessibilityIsOn();
        auto *profile = new QWebEngineProfile(QStringLiteral("telvorix"));
        profile->setPersistentStoragePath(folder(QStandardPaths::GenericDataLocation));
        profile->setCachePath(folder(QStandardPaths::GenericCacheLocation));
        profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
        profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
        // A page opens a window only from the user's click, as a browser's popup blocker lets it;
        // a script alone (on a timer, at load) gets none, so a page cannot flood the desktop.
        profile->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        // Links to other programs come to the page only from a click of the user (questions/external_links.h).
        profile->settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowUnknownUrlSchemesFromUserInteraction);
        // A page may write to the clipboard, as browsers let it after a click; reading it stays refused.
        profile->settings()->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, true);
        profile->settings()->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
        // Pages may ask for their own full screen (full_screen_view.h).
        profile->settings()->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
        profile->setNotificationPresenter(&presentNotification);
        profile->setHttpAcceptLanguage(QStringLiteral("tr-TR,tr;q=0.9"));
        QObject::connect(profile, &QWebEngineProfile::downloadRequested, profile, &askWhereToSave);
        instance() = profile;
        qAddPostRoutine(releaseProfile);
        ProxyTakeUp::instance().attach(*profile);
    }
    return instance();
}

} // namespace platform::browser
