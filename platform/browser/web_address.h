#pragma once
// What counts as a web address where a user types one for the main browser.
#include <QString>
#include <QUrl>

namespace platform::browser {

// The web page `typed` names: an http or https address with a host, or a text without a scheme
// completed to http:// ("firma.com.tr/giris", "firma:8080"). An empty URL when it names anything
// else: another scheme (javascript:, file:, data:, about:, mailto:, …), a local path, a host with
// blanks in it, no host at all, user information before the host ("user@host",
// "http://evil.test\@a.test/"), or, without a scheme, a scheme's name before a colon ("javascript:1",
// "sip:5060"). A name without a colon is a host, whatever it is ("sip", "data": http://sip/).
QUrl webAddress(const QString &typed);

} // namespace platform::browser
