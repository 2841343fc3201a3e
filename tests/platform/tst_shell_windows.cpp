// SPDX-License-Identifier: MIT
#include "platform/system/shell.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <windows.h>

#include <shellapi.h>

// An address outside the rule starts nothing through the shell, where the
// shell itself, given it, would start a program.
class tst_ShellWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void startsNothingOutsideTheRule_data();
    void startsNothingOutsideTheRule();

private:
    // Processes ever started in this test's job, this one among them: every
    // process the shell starts from here joins it.
    DWORD started() const;

    HANDLE m_job = nullptr;
    QTemporaryDir m_files;
    QString m_program;
};

void tst_ShellWindows::initTestCase()
{
    m_job = ::CreateJobObjectW(nullptr, nullptr);
    QVERIFY(m_job);
    QVERIFY(::AssignProcessToJobObject(m_job, ::GetCurrentProcess()));
    QVERIFY(m_files.isValid());
    m_program = m_files.filePath(QStringLiteral("Spiel start.exe"));
    QVERIFY(QFile::copy(QStringLiteral(SHELL_TARGET), m_program));
}

void tst_ShellWindows::cleanupTestCase()
{
    if (m_job)
        ::CloseHandle(m_job);
}

DWORD tst_ShellWindows::started() const
{
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION info{};
    if (!::QueryInformationJobObject(m_job, JobObjectBasicAccountingInformation, &info, sizeof info, nullptr))
        return 0;
    return info.TotalProcesses;
}

void tst_ShellWindows::startsNothingOutsideTheRule_data()
{
    QTest::addColumn<QString>("address");
    const QString native = QDir::toNativeSeparators(m_program);
    QTest::newRow("program path") << native;
    QTest::newRow("file address") << QUrl::fromLocalFile(m_program).toString();
    QTest::newRow("file address, encoded") << QString::fromLatin1(QUrl::fromLocalFile(m_program).toEncoded());
}

void tst_ShellWindows::startsNothingOutsideTheRule()
{
    QFETCH(QString, address);

    const DWORD before = started();
    QVERIFY(before >= 1);
    Platform::shellOpen(address);
    // The shell has started what it starts once it returns.
    QCOMPARE(started(), before);

    // The same address given to the shell itself starts the program.
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC;
    info.lpVerb = L"open";
    info.lpFile = reinterpret_cast<const wchar_t *>(address.utf16());
    info.nShow = SW_HIDE;
    QVERIFY2(::ShellExecuteExW(&info), qPrintable(address));
    QCOMPARE(started(), before + 1);
    if (info.hProcess) {
        QCOMPARE(::WaitForSingleObject(info.hProcess, 10000), DWORD(WAIT_OBJECT_0));
        ::CloseHandle(info.hProcess);
    }
}

QTEST_GUILESS_MAIN(tst_ShellWindows)
#include "tst_shell_windows.moc"
