/*
 * Keeps yes or no answers in a hash for the whole run and the remembered ones in an INI file as
 * well. The constructor loads the file once and lookups then read only the hash. Recording updates
 * the hash first and, for a remembered answer, rewrites the file's array.
 */
#include "platform/browser/questions/site_answers.h"

#include "platform/browser/network/web_profile.h"

#include <QDir>
#include <QSettings>
#include <QWebEngineProfile>

namespace platform::browser {
namespace {

// A site from siteOf() is fully encoded and holds no space, so the first space ends the site and
// two different pairs cannot share a key.
QString key(const QString &site, const QString &what)
{
    return site + QLatin1Char(' ') + what;
}

QSettings stored()
{
    // QSettings cannot be copied; returning the temporary directly relies on C++17's guaranteed
    // elision.
    return QSettings(SiteAnswers::fileName(), QSettings::IniFormat);
}

} // namespace

SiteAnswers &SiteAnswers::instance()
{
    static SiteAnswers answers;
    return answers;
}

SiteAnswers::SiteAnswers()
{
    QSettings file = stored();
    const int count = file.beginReadArray(QStringLiteral("answers"));
    for (int i = 0; i < count; ++i) {
        file.setArrayIndex(i);
        // An entry without an "allowed" value reads as false, so it counts as a refusal.
        m_answers.insert(
            key(file.value(QStringLiteral("site")).toString(), file.value(QStringLiteral("what")).toString()),
            file.value(QStringLiteral("allowed")).toBool());
    }
    file.endArray();
}

QString SiteAnswers::fileName()
{
    return QDir(webProfile()->persistentStoragePath()).filePath(QStringLiteral("site_answers.ini"));
}

QString SiteAnswers::siteOf(const QUrl &url)
{
    return url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
        .toString(QUrl::FullyEncoded);
}

std::optional<bool> SiteAnswers::answer(const QString &site, const QString &what) const
{
    const auto found = m_answers.constFind(key(site, what));
    // No entry differs from a refusal: nullopt means not answered yet, false means refused.
    if (found == m_answers.cend())
        return std::nullopt;
    return *found;
}

void SiteAnswers::record(const QString &site, const QString &what, bool allowed, bool remember)
{
    // The newest answer wins for this run even when it is not remembered; the file then keeps its
    // earlier answer for the next run.
    m_answers.insert(key(site, what), allowed);
    if (!remember)
        return;
    // The file keeps the remembered answers only; it is written whole with the ones read before.
    QSettings file = stored();
    QList<std::tuple<QString, QString, bool>> kept;
    const int count = file.beginReadArray(QStringLiteral("answers"));
    for (int i = 0; i < count; ++i) {
        file.setArrayIndex(i);
        const QString s = file.value(QStringLiteral("site")).toString();
        const QString w = file.value(QStringLiteral("what")).toString();
        // Leaves out the former entry for this pair: with A and B stored, recording A again writes
        // B, then the new A.
        if (s != site || w != what)
            kept.append({s, w, file.value(QStringLiteral("allowed")).toBool()});
    }
    file.endArray();
    kept.append({site, what, allowed});
    // Clears the whole array first, so no former entry stays behind past the new size.
    file.remove(QStringLiteral("answers"));
    file.beginWriteArray(QStringLiteral("answers"), int(kept.size()));
    for (int i = 0; i < kept.size(); ++i) {
        file.setArrayIndex(i);
        file.setValue(QStringLiteral("site"), std::get<0>(kept[i]));
        file.setValue(QStringLiteral("what"), std::get<1>(kept[i]));
        file.setValue(QStringLiteral("allowed"), std::get<2>(kept[i]));
    }
    file.endArray();
    file.sync();
}

} // namespace platform::browser
