// SPDX-License-Identifier: MIT
#include "platform/system/shell.h"

#include <QTest>

class tst_Shell : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void handsOnOnlyWebAndMailAddresses_data();
    void handsOnOnlyWebAndMailAddresses();
};

void tst_Shell::handsOnOnlyWebAndMailAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("handedOn");

    QTest::newRow("web site") << "https://www.example.com/" << true;
    QTest::newRow("plain http") << "http://www.example.com/software" << true;
    QTest::newRow("mail with a tag") << "mailto:info+twinglimpse@example.com" << true;
    QTest::newRow("scheme in capitals") << "HTTPS://www.example.com/" << true;
    // What the open action would run or open instead of showing.
    QTest::newRow("program") << "C:\\Windows\\System32\\calc.exe" << false;
    QTest::newRow("file address") << "file:///etc/passwd" << false;
    QTest::newRow("UNC path") << "\\\\server\\share\\setup.exe" << false;
    QTest::newRow("other scheme") << "ms-settings:privacy" << false;
    QTest::newRow("script") << "javascript:alert(1)" << false;
    QTest::newRow("no host") << "https:///path" << false;
    QTest::newRow("empty mail") << "mailto:" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_Shell::handsOnOnlyWebAndMailAddresses()
{
    QFETCH(QString, address);
    QFETCH(bool, handedOn);
    QCOMPARE(Platform::isShellAddress(address), handedOn);
}

QTEST_GUILESS_MAIN(tst_Shell)
#include "tst_shell.moc"
