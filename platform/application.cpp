#include "platform/application.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <unistd.h>

namespace platform {
namespace {
QString &title()
{
    static QString instance;
    return instance;
}
} // namespace

void prepareProcess()
{
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QCoreApplication::setOrganizationName(QStringLiteral("telvorix"));
    QCoreApplication::setApplicationName(QStringLiteral("telvorix"));
}

void setApplicationTitle(const QString &text)
{
    title() = text;
}

QString applicationTitle()
{
    return title();
}

} // namespace platform
