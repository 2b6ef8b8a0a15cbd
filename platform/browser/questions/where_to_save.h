#pragma once
// Where to save a download the engine asks about. It must decide before returning (a request left
// undecided is cancelled), so the save dialog waits (question.h), a question of the window the user
// is in: the client goes on answering while it is open, and that window's closing or the client's
// end cancels the download.
class QWebEngineDownloadRequest;

namespace platform::browser {

void askWhereToSave(QWebEngineDownloadRequest *download);

} // namespace platform::browser
