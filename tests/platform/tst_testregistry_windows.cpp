// SPDX-License-Identifier: MIT
#include "storebackend.h"

#include <QTest>

#include <windows.h>

#include <sddl.h>

// What the store tests plant and delete never reaches the user's own
// HKEY_CURRENT_USER (HKEY_USERS\<SID>), so they are safe on a player's PC.
class tst_TestRegistryWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storeTestsStayOffTheUsersOwnKey();
};

static QString userSid()
{
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return QString();
    char buffer[512];
    DWORD size = 0;
    QString sid;
    LPWSTR text = nullptr;
    if (::GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size)
        && ::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER *>(buffer)->User.Sid, &text)) {
        sid = QString::fromWCharArray(text);
        ::LocalFree(text);
    }
    ::CloseHandle(token);
    return sid;
}

void tst_TestRegistryWindows::storeTestsStayOffTheUsersOwnKey()
{
    const QString sid = userSid();
    QVERIFY(!sid.isEmpty());
    const QString own = sid + QStringLiteral("\\Software\\Corvane\\TwinGlimpse");
    HKEY key = nullptr;
    const LONG before = ::RegOpenKeyExW(HKEY_USERS, reinterpret_cast<const wchar_t *>(own.utf16()), 0, KEY_READ, &key);
    if (before == ERROR_SUCCESS)
        ::RegCloseKey(key);
    {
        StoreTest::StoreBackend store;
        store.plant({StoreTest::dword(QStringLiteral("1.1"), 100)});
        QVERIFY(store.stored());
        QCOMPARE(::RegOpenKeyExW(HKEY_USERS, reinterpret_cast<const wchar_t *>(own.utf16()), 0, KEY_READ, &key),
                 before);
        if (before == ERROR_SUCCESS)
            ::RegCloseKey(key);
    }
    // Deleted by the test as well, a key of the user's own stays.
    QCOMPARE(::RegOpenKeyExW(HKEY_USERS, reinterpret_cast<const wchar_t *>(own.utf16()), 0, KEY_READ, &key), before);
    if (before == ERROR_SUCCESS)
        ::RegCloseKey(key);
}

QTEST_GUILESS_MAIN(tst_TestRegistryWindows)
#include "tst_testregistry_windows.moc"
