// SPDX-License-Identifier: MIT
#include "platform/system/librarysearch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <windows.h>

// A DLL planted in the working folder or on PATH is never loaded by name.
class tst_LibrarySearchWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void plantedLibraryIsNeverLoadedByName();
};

void tst_LibrarySearchWindows::plantedLibraryIsNeverLoadedByName()
{
    // This folder must outlive both loads. Its destructor deletes the folder with the DLL copy and
    // the marker in it.
    QTemporaryDir planted;
    QVERIFY(planted.isValid());
    const QString dll = planted.filePath(QStringLiteral("tgplanted.dll"));
    QVERIFY(QFile::copy(QStringLiteral(PLANTED_DLL), dll));
    const QString marker = planted.filePath(QStringLiteral("loaded"));
    // The planted DLL learns the marker's path from the environment. The checks below expect no
    // marker after the load by name and a marker after the load by full path.
    QVERIFY(::SetEnvironmentVariableW(L"TG_PLUGIN_MARKER",
                                      reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(marker).utf16())));
    // The folder becomes both the working folder and the first entry of PATH, so a search by name
    // that still used either one would find the DLL.
    QVERIFY(QDir::setCurrent(planted.path()));
    const QString path = QDir::toNativeSeparators(planted.path()) + u';' + qEnvironmentVariable("PATH");
    QVERIFY(::SetEnvironmentVariableW(L"PATH", reinterpret_cast<const wchar_t *>(path.utf16())));

    Platform::restrictLibrarySearch();
    // A bare name without flags leaves the choice of folders wholly to the search order set for
    // the process, which is what is tested here.
    QVERIFY(!::LoadLibraryW(L"tgplanted.dll"));
    QVERIFY(!QFile::exists(marker));
    // The file itself loads: only the search kept it out.
    const HMODULE module =
        ::LoadLibraryExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(dll).utf16()), nullptr,
                         LOAD_LIBRARY_SEARCH_DEFAULT_DIRS | LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR);
    QVERIFY(module);
    QVERIFY(QFile::exists(marker));
    ::FreeLibrary(module);
    // Windows does not remove a folder that is a process's working folder, so the test steps out
    // before the temporary folder is deleted.
    QVERIFY(QDir::setCurrent(QDir::tempPath()));
}

QTEST_GUILESS_MAIN(tst_LibrarySearchWindows)
#include "tst_librarysearch_windows.moc"
