#pragma once
// Pictures for a screen of `ratio` device pixels to a pixel: above 1 drawn from their twice-as-large
// version (name@2x.png), so they stay sharp. Qt's own choice between the two sizes of an icon
// enlarges the small one at some scales (1.5).
#include <QIcon>
#include <QPixmap>

namespace platform {

// The pictures are PNG files and are read as such: a picture whose format were guessed from its
// contents would have the toolkit load every image plugin to ask it first.

// Call before the application object, on the thread that makes it: the PNG files in `folder` (a
// resource folder) are read on a thread of their own from the moment its constructor has set up the
// toolkit's core (the reader asks its plugin paths) while it goes on to connect to the display, and
// the windows built after it take them from there.
void readPicturesAhead(const QString &folder);

// The picture `path` fitted into `size`, its proportions kept.
QPixmap fittedPicture(const QString &path, const QSize &size, qreal ratio);
// The picture `path` as a button's icon.
QIcon buttonIcon(const QString &path, qreal ratio);
// The picture `path` as a window's icon, in its own size.
QIcon windowIcon(const QString &path);

} // namespace platform
