// SPDX-License-Identifier: MIT
#include "platform/core/conversions.h"
#include "platform/core/exception.h"

#include <QTest>

// Checks number and text conversion, trimming and ASCII case mapping, one table row at a time. A
// test slot with a partner ending in _data gets its rows from it: Qt Test runs the partner first,
// then the slot once per row, which fetches the columns by name. Rows share no state, so a new
// case is just a new row.
class tst_Conversions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void intToStr_data();
    void intToStr();
    void strToInt_data();
    void strToInt();
    void strToIntRejects_data();
    void strToIntRejects();
    void trim_data();
    void trim();
    void asciiCase_data();
    void asciiCase();
};

void tst_Conversions::intToStr_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "0";
    QTest::newRow("negative") << qint64(-1) << "-1";
    QTest::newRow("no grouping") << qint64(1234567) << "1234567";
    // This value needs 47 bits; passed through a 32-bit int it would come out as 2147418113.
    QTest::newRow("64-bit") << qint64(140735340806145) << "140735340806145";
}

void tst_Conversions::intToStr()
{
    QFETCH(qint64, value);
    QFETCH(QString, text);
    QCOMPARE(IntToStr(value), text);
}

void tst_Conversions::strToInt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << "100" << 100;
    QTest::newRow("negative") << "-1" << -1;
    QTest::newRow("plus sign") << "+7" << 7;
    QTest::newRow("leading zeros") << "007" << 7;
    QTest::newRow("largest") << "2147483647" << 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
    // would not give an int constant.
    QTest::newRow("lowest") << "-2147483648" << int(-2147483647 - 1);
}

void tst_Conversions::strToInt()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(StrToInt(text), value);
}

void tst_Conversions::strToIntRejects_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("sign only") << "-";
    QTest::newRow("name") << "...";
    QTest::newRow("blank before") << " 5";
    QTest::newRow("blank after") << "5 ";
    QTest::newRow("decimal point") << "1.5";
    // One above the largest int; the next row is one below the lowest. With the accepted rows in
    // strToInt_data() they pin both ends of the range.
    QTest::newRow("overflow") << "2147483648";
    QTest::newRow("underflow") << "-2147483649";
    // Unicode counts U+0661 as a decimal digit, so a test with QChar::isDigit() would let it
    // through.
    QTest::newRow("Arabic-Indic digit") << QString(QChar(0x0661));
}

void tst_Conversions::strToIntRejects()
{
    QFETCH(QString, text);
    try {
        StrToInt(text);
        // Reached when StrToInt() returned instead of throwing.
        QFAIL("accepted");
    } catch (const EConvertError &e) {
        // The message quotes the text untrimmed: " 5" gives "' 5' is not a valid integer value".
        QCOMPARE(e.message(), QStringLiteral("'%1' is not a valid integer value").arg(text));
    }
}

void tst_Conversions::trim_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("trimmed");
    QTest::newRow("blanks") << "  Anna  " << "Anna";
    QTest::newRow("control characters") << QStringLiteral("\t\r\nAnna\x01\x1f") << "Anna";
    QTest::newRow("inner blanks kept") << " Anna Maria " << "Anna Maria";
    QTest::newRow("only blanks") << "   " << "";
    // U+00A0 lies above the blank, U+0020, and stays. QString::trimmed() would remove it, and
    // would stop at the \x01 and \x1f above, so it cannot replace Trim().
    QTest::newRow("no-break space kept") << QStringLiteral("\u00a0Anna") << QStringLiteral("\u00a0Anna");
}

void tst_Conversions::trim()
{
    QFETCH(QString, text);
    QFETCH(QString, trimmed);
    QCOMPARE(Trim(text), trimmed);
}

void tst_Conversions::asciiCase_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("upper");
    QTest::addColumn<QString>("lower");
    QTest::newRow("edges of the ranges") << "azAZ" << "AZAZ" << "azaz";
    // These characters sit directly outside A to Z and a to z. A range one too wide would turn "@"
    // into "`" when lowering.
    QTest::newRow("neighbours of the ranges") << "@[`{" << "@[`{" << "@[`{";
    // Full Unicode mapping would change these: the upper case of U+00E9 is U+00C9, and that of
    // U+0131 is a plain I.
    QTest::newRow("letters beyond A to Z kept") << QStringLiteral("\u00e9\u00c9\u0131")
                                                << QStringLiteral("\u00e9\u00c9\u0131")
                                                << QStringLiteral("\u00e9\u00c9\u0131");
    QTest::newRow("empty") << "" << "" << "";
}

void tst_Conversions::asciiCase()
{
    QFETCH(QString, text);
    QFETCH(QString, upper);
    QFETCH(QString, lower);
    QCOMPARE(asciiUpper(text), upper);
    QCOMPARE(asciiLower(text), lower);
}

QTEST_GUILESS_MAIN(tst_Conversions)
#include "tst_conversions.moc"
