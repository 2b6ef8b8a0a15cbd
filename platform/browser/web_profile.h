#pragma once
// The one web profile of the client: cookies and site data in the user's XDG data folder, the cache
// in the XDG cache folder, kept across runs as the embedded control kept them in the user's profile.
// Every view, new window and hidden page of the client is of this profile, so they share the proxy,
// the cookies, the downloads and the rule that a page opens a window only on the user's click. Pages
// are asked for in Turkish first.
class QWebEngineProfile;
class QWebEnginePage;

namespace platform::browser {

// Built on first use; released when the application object goes away.
QWebEngineProfile *webProfile();

// Takes over the page of a window that closes: it is deleted once the engine has answered a load
// of about:blank in it (or its renderer ended), not at once. A download the page asked for while
// the engine was held (by a question of another page) can still reach the client after the window
// went; the engine hands such a download a page that is gone, and reads through a null pointer
// when asked for it. The requests queued before that load come in while the page is still there.
void retirePage(QWebEnginePage *page);

} // namespace platform::browser
