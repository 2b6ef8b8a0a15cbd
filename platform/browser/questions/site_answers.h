#pragma once
// The user's answers to what sites asked (a permission, a link to another program), by site (its
// origin) and by what was asked. An answer the user asked to remember is kept in the web profile's
// folder and holds across runs; any other holds until the client ends.
#include <QHash>
#include <QString>
#include <QUrl>

#include <optional>

namespace platform::browser {

class SiteAnswers {
public:
    // The answers of the client's web profile, read from its folder on first use.
    static SiteAnswers &instance();

    // What the user answered `site` for `what`, if anything.
    std::optional<bool> answer(const QString &site, const QString &what) const;
    // Records the answer; `remember` keeps it in the profile's folder, written at once.
    void record(const QString &site, const QString &what, bool allowed, bool remember);

    // The name a site's answers are kept under: its scheme, host and port.
    static QString siteOf(const QUrl &url);
    // The file the remembered answers are kept in.
    static QString fileName();

private:
    SiteAnswers();
    QHash<QString, bool> m_answers; // "site what" -> allowed
};

} // namespace platform::browser
