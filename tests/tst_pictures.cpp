// The pictures read ahead on a thread of their own: each window gets the picture of its file, also
// when the file changed after it was taken once, and a file that is no picture holds nobody up.
#include "platform/pictures.h"
#include "support/test_main.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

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
};

TELVORIX_TEST_MAIN(TestPictures)
#include "tst_pictures.moc"
