#include "platform/pictures.h"

#include <QFile>

namespace platform {

namespace {
QString forRatio(const QString &path, qreal ratio)
{
    QString twice = path;
    twice.insert(twice.lastIndexOf(QLatin1Char('.')), QStringLiteral("@2x"));
    return ratio > 1 && QFile::exists(twice) ? twice : path;
}
} // namespace

QIcon buttonIcon(const QString &path, qreal ratio)
{
    return QIcon(forRatio(path, ratio));
}

QPixmap fittedPicture(const QString &path, const QSize &size, qreal ratio)
{
    QPixmap picture(forRatio(path, ratio));
    picture = picture.scaled(size * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    picture.setDevicePixelRatio(ratio);
    return picture;
}

} // namespace platform
