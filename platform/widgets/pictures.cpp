#include "platform/widgets/pictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QSet>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace platform {

namespace {
QString forRatio(const QString &path, qreal ratio)
{
    QString twice = path;
    twice.insert(twice.lastIndexOf(QLatin1Char('.')), QStringLiteral("@2x"));
    return ratio > 1 && QFile::exists(twice) ? twice : path;
}

QImage readPng(const QString &path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// The pictures read ahead on a thread of their own; each is taken once, by the first window that
// asks for it, and any other is read when it is asked for.
class ReadAhead {
public:
    void start(const QStringList &paths)
    {
        std::lock_guard lock(m_mutex);
        for (const QString &path : paths)
            m_pending.insert(path);
        ++m_readers;
        std::thread([this, paths] {
            {
                std::unique_lock wait(m_mutex);
                m_changed.wait(wait, [this] { return m_applicationMade; });
            }
            for (const QString &path : paths) {
                QImage image = readPng(path);
                std::lock_guard lock(m_mutex);
                m_read.insert(path, std::move(image));
                m_changed.notify_all();
            }
            std::lock_guard lock(m_mutex);
            --m_readers;
            m_changed.notify_all();
        }).detach();
    }

    std::optional<QImage> take(const QString &path)
    {
        std::unique_lock lock(m_mutex);
        if (!m_pending.remove(path))
            return std::nullopt;
        m_changed.wait(lock, [&] { return m_read.contains(path) || m_readers == 0; });
        if (!m_read.contains(path))
            return std::nullopt;
        return m_read.take(path);
    }

    // Run by the application object's constructor, or at once when it is made already.
    void applicationMade()
    {
        std::lock_guard lock(m_mutex);
        m_applicationMade = true;
        m_changed.notify_all();
    }

private:
    bool m_applicationMade = false;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    QSet<QString> m_pending;
    QHash<QString, QImage> m_read;
    int m_readers = 0;
};

ReadAhead &readAhead()
{
    // Never freed: its thread may still be reading when the process ends.
    static ReadAhead *instance = new ReadAhead;
    return *instance;
}

QPixmap png(const QString &path)
{
    std::optional<QImage> ahead = readAhead().take(path);
    return QPixmap::fromImage(ahead ? std::move(*ahead) : readPng(path));
}
} // namespace

void readPicturesAhead(const QString &folder)
{
    // The reading thread waits for the application object (the toolkit takes the first thread that
    // uses it for its main thread, and its image reader asks the plugin paths the object sets up).
    qAddPreRoutine([] { readAhead().applicationMade(); });
    QStringList paths;
    const QDir dir(folder);
    // Those of a screen of one device pixel to a pixel; another screen's are read when asked for.
    for (const QString &name : dir.entryList({QStringLiteral("*.png")}, QDir::Files)) {
        if (!name.endsWith(QLatin1String("@2x.png")))
            paths.append(dir.filePath(name));
    }
    readAhead().start(paths);
}

QIcon buttonIcon(const QString &path, qreal ratio)
{
    return QIcon(png(forRatio(path, ratio)));
}

QPixmap fittedPicture(const QString &path, const QSize &size, qreal ratio)
{
    QPixmap picture = png(forRatio(path, ratio));
    if (picture.isNull())
        return picture;
    picture = picture.scaled(size * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    picture.setDevicePixelRatio(ratio);
    return picture;
}

QIcon windowIcon(const QString &path)
{
    return QIcon(png(path));
}

} // namespace platform
