// SPDX-License-Identifier: MIT
#include "platform/system/launchfeedback.h"

#include <QTest>

// Checks how launchEndPieces cuts the message "remove: ID=..." into pieces. Each data row names an
// id, the full text expected for it and the number of pieces; the test joins the pieces again and
// compares what comes before the first NUL. Every piece has to be 20 bytes, the last one too, so
// the text plus its NUL is rounded up to a multiple of 20.
class tst_LaunchFeedback : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void piecesCarryTheQuotedId_data();
    void piecesCarryTheQuotedId();
};

void tst_LaunchFeedback::piecesCarryTheQuotedId_data()
{
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("pieces");
    // "remove: ID=" and the two quotes take 13 bytes, the NUL one more.
    QTest::newRow("short") << QByteArray("x") << QByteArray("remove: ID=\"x\"") << 1;
    QTest::newRow("NUL is the 20th byte") << QByteArray("123456") << QByteArray("remove: ID=\"123456\"") << 1;
    QTest::newRow("NUL opens a piece") << QByteArray("1234567") << QByteArray("remove: ID=\"1234567\"") << 2;
    // The id has 38 bytes, so 38 + 13 + 1 = 52 bytes need three pieces.
    QTest::newRow("launcher's id") << QByteArray("openbox-12-host-twinglimpse-0_TIME1234")
                                   << QByteArray("remove: ID=\"openbox-12-host-twinglimpse-0_TIME1234\"") << 3;
    // Three of the id's 8 characters gain a backslash: 11 + 13 + 1 = 25 bytes, two pieces.
    QTest::newRow("quotes, backslash, space") << QByteArray("a \"b\" \\c")
                                              << QByteArray("remove: ID=\"a \\\"b\\\" \\\\c\"") << 2;
}

void tst_LaunchFeedback::piecesCarryTheQuotedId()
{
    QFETCH(QByteArray, id);
    QFETCH(QByteArray, text);
    QFETCH(int, pieces);

    const QList<QByteArray> sent = launchEndPieces(id);
    QCOMPARE(sent.size(), pieces);
    QByteArray joined;
    for (const QByteArray &piece : sent) {
        QCOMPARE(piece.size(), 20);
        joined += piece;
    }
    // The text ends at its first NUL; whatever fills the last piece follows it.
    QCOMPARE(joined.left(joined.indexOf('\0')), text);
    QVERIFY(joined.indexOf('\0') >= 0);
}

QTEST_APPLESS_MAIN(tst_LaunchFeedback)
#include "tst_launchfeedback.moc"
