// The pictures read ahead on a thread of their own: each window gets the picture of its file, also
// when the file changed after it was taken once, a file that is no picture holds nobody up, and the
// reading thread does not become the toolkit's main thread.
#include "platform/widgets/pictures.h"
#include "support/test_main.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

QImage filled(const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

void write(const QString &path, const QImage &image)
{
    QVERIFY(image.save(path, "png"));
}

QImage shown(const QPixmap &pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

// The child run: the pictures read ahead first thing, as the entry does, the application object
// made a while later; prints whether the toolkit took this thread for its main one, and whether
// the picture was read.
int readAheadFirst(int argc, char **argv)
{
    platform::readPicturesAhead(QString::fromLocal8Bit(argv[2]));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    static bool elsewhere = false;
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &message) {
        if (message.contains(QLatin1String("not created in the main() thread")))
            elsewhere = true;
    });
    int one = 1;
    QGuiApplication app(one, argv);
    // Taken, so the reading thread has ended its work before the process ends.
    const bool read = !platform::windowIcon(QString::fromLocal8Bit(argv[2]) + QStringLiteral("/red.png")).isNull();
    std::printf("%s\n", elsewhere ? "elsewhere" : read ? "main" : "not read");
    return argc == 3 ? 0 : 2;
}

} // namespace

class TestPictures : public QObject {
    Q_OBJECT
private slots:
    void readAheadPicturesAreTheFiles()
    {
        QTemporaryDir folder;
        const QString red = folder.filePath(QStringLiteral("red.png"));
        const QString blue = folder.filePath(QStringLiteral("blue.png"));
        const QString broken = folder.filePath(QStringLiteral("broken.png"));
        write(red, filled({4, 4}, Qt::red));
        write(blue, filled({6, 2}, Qt::blue));
        QFile junk(broken);
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("no picture at all");
        junk.close();

        platform::readPicturesAhead(folder.path());
        // Asked for in another order than read, the broken one first: none waits for ever, each
        // is its own file's.
        QVERIFY(platform::fittedPicture(broken, {6, 2}, 1).isNull());
        QCOMPARE(shown(platform::fittedPicture(blue, {6, 2}, 1)), filled({6, 2}, Qt::blue));
        QCOMPARE(shown(platform::windowIcon(red).pixmap(QSize(4, 4))), filled({4, 4}, Qt::red));

        // Taken once: a later window reads the file as it is then.
        write(red, filled({4, 4}, Qt::green));
        QCOMPARE(shown(platform::windowIcon(red).pixmap(QSize(4, 4))), filled({4, 4}, Qt::green));
        // A picture of another folder is read when it is asked for.
        QTemporaryDir other;
        const QString grey = other.filePath(QStringLiteral("grey.png"));
        write(grey, filled({3, 3}, Qt::gray));
        QCOMPARE(shown(platform::buttonIcon(grey, 1).pixmap(QSize(3, 3))), filled({3, 3}, Qt::gray));
    }

    void thePicturesThreadIsNotTheToolkitsMainThread()
    {
        QTemporaryDir folder;
        write(folder.filePath(QStringLiteral("red.png")), filled({4, 4}, Qt::red));
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--read-ahead-first"), folder.path()});
        QVERIFY(child.waitForFinished(20000));
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(child.readAllStandardOutput().trimmed(), QByteArray("main"));
    }
};

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--read-ahead-first") == 0)
        return readAheadFirst(argc, argv);
    return platform::startUp(argc, argv, [&] {
        TestPictures test;
        return QTest::qExec(&test, argc, argv);
    });
}
#include "tst_pictures.moc"
