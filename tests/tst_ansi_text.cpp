// The client's text: code page 1254, trimming, and the integer conversion of port texts.
#include "platform/files/ansi_text.h"
#include "support/test_main.h"
#include "support/thrown_text.h"

#include <QTest>

using platform::strToInt;
using platform::trim;
using platform::tryStrToInt;

// Checks the text helpers from platform/files/ansi_text.h: trimming, integer conversion and the
// two directions of the code page 1254 conversion. Trimming and integer conversion are
// table-driven: Qt Test runs the slot once for each row that its _data partner adds, and QFETCH
// reads the columns by name and type. The remaining slots check the error text and the code page
// with fixed values. The slots share no state, so each can run alone.
class TestAnsiText : public QObject {
    Q_OBJECT
private slots:
    void trimsCodesUpTo32_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("blanks and CR LF") << QStringLiteral("  8080\r\n") << QStringLiteral("8080");
        QTest::newRow("tabs and control codes") << QStringLiteral("\t\x01x y\x1f") << QStringLiteral("x y");
        QTest::newRow("inner line break kept") << QStringLiteral("\r\na\r\nb\r\n\r\n") << QStringLiteral("a\r\nb");
        QTest::newRow("only blanks") << QStringLiteral(" \r\n \t") << QString();
        // The length is passed because the text starts with a NUL; measured up to its terminator
        // it would be empty.
        QTest::newRow("NUL is a control code") << QString::fromUtf16(u"\0ab\0", 4) << QStringLiteral("ab");
        // U+00A0 is 160, above the limit of 32, so it stays, although QString::trimmed() would
        // strip it as white space.
        QTest::newRow("no-break space stays") << QStringLiteral("\u00a0a\u00a0") << QStringLiteral("\u00a0a\u00a0");
    }
    void trimsCodesUpTo32()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(trim(input), expected);
    }

    // In the rows that are not valid the expected number is not compared.
    void convertsIntegers_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("expected");
        QTest::newRow("decimal") << QStringLiteral("8888") << true << 8888;
        QTest::newRow("zero padded") << QStringLiteral("0000") << true << 0;
        QTest::newRow("leading blanks") << QStringLiteral("   3128") << true << 3128;
        QTest::newRow("plus sign") << QStringLiteral("+80") << true << 80;
        QTest::newRow("minus sign") << QStringLiteral("-1") << true << -1;
        // 1F90 in hex is 1*4096 + 15*256 + 9*16 + 0 = 8080.
        QTest::newRow("dollar hex") << QStringLiteral("$1F90") << true << 8080;
        QTest::newRow("x hex") << QStringLiteral("x1f90") << true << 8080;
        QTest::newRow("X hex") << QStringLiteral("X1F90") << true << 8080;
        QTest::newRow("0x hex") << QStringLiteral("0x1f90") << true << 8080;
        // The sign stands before the prefix and applies to the whole number: 0x10 is 16, so the
        // result is -16.
        QTest::newRow("0X hex with sign") << QStringLiteral("-0X10") << true << -16;
        QTest::newRow("max") << QStringLiteral("2147483647") << true << 2147483647;
        QTest::newRow("min") << QStringLiteral("-2147483648") << true << int(-2147483648LL);
        QTest::newRow("above max") << QStringLiteral("2147483648") << false << 0;
        QTest::newRow("below min") << QStringLiteral("-2147483649") << false << 0;
        // Hex 80000000 is 2147483648, one above the maximum; it is refused rather than wrapped to
        // the negative minimum.
        QTest::newRow("hex above max") << QStringLiteral("$80000000") << false << 0;
        QTest::newRow("huge") << QStringLiteral("99999999999999999999") << false << 0;
        QTest::newRow("empty") << QString() << false << 0;
        QTest::newRow("blanks only") << QStringLiteral("   ") << false << 0;
        QTest::newRow("sign only") << QStringLiteral("-") << false << 0;
        QTest::newRow("prefix only") << QStringLiteral("0x") << false << 0;
        QTest::newRow("dollar only") << QStringLiteral("$") << false << 0;
        // Blanks are skipped in front of the number only, so a text with a blank at its end has to
        // be trimmed first.
        QTest::newRow("trailing blank") << QStringLiteral("80 ") << false << 0;
        QTest::newRow("inner blank") << QStringLiteral("31 28") << false << 0;
        QTest::newRow("letters") << QStringLiteral("abc") << false << 0;
        QTest::newRow("hex digit without prefix") << QStringLiteral("1F") << false << 0;
        QTest::newRow("double sign") << QStringLiteral("--1") << false << 0;
        // Only the blank is skipped here, whereas trim also removes tabs.
        QTest::newRow("leading tab") << QStringLiteral("\t80") << false << 0;
        QTest::newRow("arabic-indic digit") << QStringLiteral("\u0661") << false << 0;
    }
    void convertsIntegers()
    {
        QFETCH(QString, input);
        QFETCH(bool, valid);
        QFETCH(int, expected);
        const std::optional<qint32> value = tryStrToInt(input);
        // QCOMPARE leaves the slot when it fails, so the value below is read only when there is
        // one.
        QCOMPARE(value.has_value(), valid);
        if (valid)
            QCOMPARE(*value, expected);
    }

    void failedConversionNamesTheText()
    {
        // The empty text gives a message with nothing between the quotes.
        for (const QString &text : {QString(), QStringLiteral("80a")})
            QCOMPARE(thrownText([&] { strToInt(text); }),
                     QStringLiteral("'%1' is not a valid integer value").arg(text));
    }

    void codePage1254RoundTrips()
    {
        const QByteArray turkish("\xDE\xFE\xDD\xFD\xD0\xF0\xC7\xE7\xD6\xF6\xDC\xFC", 12);
        QCOMPARE(platform::fromAnsi(turkish), QStringLiteral("ŞşİıĞğÇçÖöÜü"));
        QCOMPARE(platform::toAnsi(QStringLiteral("ŞşİıĞğÇçÖöÜü")), turkish);
        QByteArray all;
        // The counter is an int because it has to reach 256 to end the loop, which no 8-bit char
        // can.
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        // Every byte comes back as itself, the few the code page leaves undefined included.
        QCOMPARE(platform::toAnsi(platform::fromAnsi(all)), all);
        // 0x80 is the euro sign, while the undefined 0x81 becomes the character of the same
        // number, which lets it convert back.
        QCOMPARE(platform::fromAnsi(QByteArray("\x80\x81", 2)), QStringLiteral("\u20ac\u0081"));
    }

    void unmappableCharactersBecomeQuestionMarks()
    {
        QCOMPARE(platform::toAnsi(QStringLiteral("a\u4e2db")), QByteArray("a?b"));
        // This character takes two UTF-16 units, yet the pair gives one question mark.
        QCOMPARE(platform::toAnsi(QStringLiteral("a\U0001F600b")), QByteArray("a?b"));
        QCOMPARE(platform::toAnsi(QString(QChar(0xD800))), QByteArray("?"));
    }
};

TELVORIX_TEST_MAIN(TestAnsiText)
#include "tst_ansi_text.moc"
