// SPDX-License-Identifier: MIT
#include "platform/system/versioninfo.h"
#include "platform/system/versioninfo_windows.h"

#include "platform/core/exception.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// This test's executable carries the version resource of versioninfo_test.rc.
class tst_VersionInfoWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsTheRunningExecutablesResource();
    void aFileWithoutOneRaisesNamingIt_data();
    void aFileWithoutOneRaisesNamingIt();
};

void tst_VersionInfoWindows::readsTheRunningExecutablesResource()
{
    const Platform::FileVersion version = Platform::executableVersion();
    // The third number is there, though the About box leaves it out.
    QCOMPARE(version.major, 1u);
    QCOMPARE(version.minor, 2u);
    QCOMPARE(version.release, 3u);
    QCOMPARE(version.build, 191u);
    // The product version, which differs, is not the one read.
    QVERIFY(version.major != 9u);
}

void tst_VersionInfoWindows::aFileWithoutOneRaisesNamingIt_data()
{
    QTest::addColumn<QByteArray>("contents"); // empty: no file at all
    QTest::newRow("text file") << QByteArray("not a program\r\n");
    QTest::newRow("missing file") << QByteArray();
}

void tst_VersionInfoWindows::aFileWithoutOneRaisesNamingIt()
{
    QFETCH(QByteArray, contents);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("Spiel ohne Version.exe"));
    if (!contents.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    try {
        Platform::fileVersion(path);
        QFAIL("no error raised");
    } catch (const Exception &error) {
        QVERIFY2(error.message().contains(QStringLiteral("Spiel ohne Version.exe")), qPrintable(error.message()));
    }
}

QTEST_GUILESS_MAIN(tst_VersionInfoWindows)
#include "tst_versioninfo_windows.moc"
