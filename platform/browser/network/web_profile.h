#pragma once
// The one web profile of the client: cookies and site data in the user's XDG data folder, the cache
// in the XDG cache folder, kept across runs as the embedded control kept them in the user's profile.
// Every view, new window and hidden page of the client is of this profile, so they share the proxy,
// the cookies, the downloads and the rule that a page opens a window only on the user's click. Pages
// are asked for in Turkish first.
class QWebEngineProfile;

namespace platform::browser {

// Built on first use; released when the application object goes away.
QWebEngineProfile *webProfile();

} // namespace platform::browser
