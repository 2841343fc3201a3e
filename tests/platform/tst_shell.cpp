// SPDX-License-Identifier: MIT
#include "platform/system/shell.h"

#include <QTest>

class tst_Shell : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void handsOnOnlyCheckedAddressesEncoded_data();
    void handsOnOnlyCheckedAddressesEncoded();
};

void tst_Shell::handsOnOnlyCheckedAddressesEncoded_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QByteArray>("handedOn"); // empty: nothing

    QTest::newRow("web site") << "https://www.example.com/" << QByteArray("https://www.example.com/");
    QTest::newRow("plain http") << "http://www.example.com/software" << QByteArray("http://www.example.com/software");
    QTest::newRow("scheme in capitals") << "HTTPS://www.example.com/" << QByteArray("https://www.example.com/");
    QTest::newRow("letters beyond ASCII") << "https://www.example.com/ä?q=ü#top"
                                          << QByteArray("https://www.example.com/%C3%A4?q=%C3%BC#top");
    QTest::newRow("international domain") << "https://bücher.example/" << QByteArray("https://xn--bcher-kva.example/");
    QTest::newRow("percent escapes kept") << "http://www.example.com/a%20b%2Fc%00"
                                          << QByteArray("http://www.example.com/a%20b%2Fc%00");
    QTest::newRow("mail with a tag") << "mailto:info+twinglimpse@example.com"
                                     << QByteArray("mailto:info+twinglimpse@example.com");
    QTest::newRow("mail with subject and body") << "mailto:info@example.com?subject=Twin%20Glimpse&body=Hallo%0A"
                                                << QByteArray("mailto:info@example.com?subject=Twin%20Glimpse&body=Hallo%0A");

    const QByteArray none;
    // What the open action would run or open instead of showing, or what
    // would reach it otherwise than it was checked.
    QTest::newRow("program") << "C:\\Windows\\System32\\calc.exe" << none;
    QTest::newRow("file address") << "file:///C:/Windows/System32/calc.exe" << none;
    QTest::newRow("UNC path") << "\\\\server\\share\\setup.exe" << none;
    QTest::newRow("backslashes after the scheme") << "HTTP:\\\\server\\share" << none;
    QTest::newRow("script") << "javascript:alert(1)" << none;
    QTest::newRow("other scheme") << "ms-settings:privacy" << none;
    QTest::newRow("no host") << "https:///path" << none;
    QTest::newRow("user info") << "http://user:secret@www.example.com/" << none;
    QTest::newRow("site as user name") << "https://www.example.com@evil.example/" << none;
    QTest::newRow("control character") << QStringLiteral("https://www.example.com/\u0007") << none;
    QTest::newRow("line break") << "https://www.example.com/\r\nX: y" << none;
    QTest::newRow("leading space") << " https://www.example.com/" << none;
    QTest::newRow("space inside") << "https://www.example.com/a b" << none;
    QTest::newRow("quote") << "https://www.example.com/\" --new-window" << none;
    QTest::newRow("stray percent sign") << "https://www.example.com/%zz" << none;
    QTest::newRow("escaped host") << "https://%77ww.example.com/" << none;
    QTest::newRow("very long") << "https://www.example.com/" + QString(3000, u'a') << none;
    QTest::newRow("very long once encoded") << "https://www.example.com/" + QString(1000, u'ä') << none;
    QTest::newRow("empty mail") << "mailto:" << none;
    QTest::newRow("mail attachment alone") << "mailto:?attach=/etc/passwd" << none;
    QTest::newRow("mail attachment") << "mailto:info@example.com?attach=C:/Users/x/secret.txt" << none;
    QTest::newRow("two addresses") << "mailto:a@example.com,b@example.com" << none;
    QTest::newRow("copy to another") << "mailto:info@example.com?cc=x@example.com" << none;
    QTest::newRow("two subjects") << "mailto:info@example.com?subject=a&subject=b" << none;
    QTest::newRow("escaped at sign") << "mailto:a%40b@example.com" << none;
    QTest::newRow("escaped line break in the address") << "mailto:info@example.com%0Abcc:x@example.com" << none;
    QTest::newRow("mail without a domain") << "mailto:info@" << none;
    QTest::newRow("empty") << "" << none;
}

// Exactly the checked address, fully encoded, reaches the desktop.
void tst_Shell::handsOnOnlyCheckedAddressesEncoded()
{
    QFETCH(QString, address);
    QFETCH(QByteArray, handedOn);
    QCOMPARE(Platform::shellAddress(address), handedOn);
    QCOMPARE(Platform::isShellAddress(address), !handedOn.isEmpty());
}

QTEST_GUILESS_MAIN(tst_Shell)
#include "tst_shell.moc"
