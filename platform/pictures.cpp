#include "platform/pictures.h"

#include <QFile>
#include <QImageReader>

namespace platform {

namespace {
QString forRatio(const QString &path, qreal ratio)
{
    QString twice = path;
    twice.insert(twice.lastIndexOf(QLatin1Char('.')), QStringLiteral("@2x"));
    return ratio > 1 && QFile::exists(twice) ? twice : path;
}

QPixmap png(const QString &path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}
} // namespace

QIcon buttonIcon(const QString &path, qreal ratio)
{
    return QIcon(png(forRatio(path, ratio)));
}

QPixmap fittedPicture(const QString &path, const QSize &size, qreal ratio)
{
    QPixmap picture = png(forRatio(path, ratio));
    picture = picture.scaled(size * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    picture.setDevicePixelRatio(ratio);
    return picture;
}

QIcon windowIcon(const QString &path)
{
    return QIcon(png(path));
}

} // namespace platform
