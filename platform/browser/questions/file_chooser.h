#pragma once
// The files a page's file field uploads, chosen by the user: a question of the page (question.h)
// the engine needs answered before its call returns, so it waits. It opens in the user's documents
// folder, never the working folder where the client keeps its settings.
#include <QStringList>
#include <QWebEnginePage>

namespace platform::browser {

// The files chosen, or none when the question ended unanswered.
QStringList chooseFiles(QWebEnginePage &page, QWebEnginePage::FileSelectionMode mode, const QStringList &oldFiles);

} // namespace platform::browser
