// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <windows.h>

// A key of HKEY_CURRENT_USER that refuses writes for as long as a test wants,
// as a policy or an administrator's ACL makes it: its own ACL denies
// everyone the setting of values and the making of subkeys (which Wine
// enforces) while reads go on. Link advapi32.
namespace StoreTest {

// The rights a key that refuses writes denies.
inline constexpr DWORD WriteRights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY;

// ERROR_SUCCESS, or why the key's ACL could not be set.
inline LONG setWritesDenied(const QString &path, bool denied, DWORD rights = WriteRights)
{
    HKEY key = nullptr;
    LONG result = RegOpenKeyExW(HKEY_CURRENT_USER, reinterpret_cast<const wchar_t *>(path.utf16()), 0,
                                READ_CONTROL | WRITE_DAC, &key);
    if (result != ERROR_SUCCESS)
        return result;
    SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    PSID everyone = nullptr;
    alignas(ACL) BYTE buffer[512];
    auto *acl = reinterpret_cast<PACL>(buffer);
    if (!AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone)
        || !InitializeAcl(acl, sizeof buffer, ACL_REVISION)
        || (denied && !AddAccessDeniedAce(acl, ACL_REVISION, rights, everyone))
        || !AddAccessAllowedAce(acl, ACL_REVISION, KEY_ALL_ACCESS, everyone)) {
        result = LONG(GetLastError());
    } else {
        SECURITY_DESCRIPTOR descriptor;
        if (!InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION)
            || !SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE))
            result = LONG(GetLastError());
        else
            result = RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, &descriptor);
    }
    if (everyone)
        FreeSid(everyone);
    RegCloseKey(key);
    return result;
}

} // namespace StoreTest

namespace StoreTest {

// Keys whose writes a test denies, allowed again when it ends however it
// ends, so that the next test can clear them.
class DeniedWrites
{
public:
    DeniedWrites() = default;
    DeniedWrites(const DeniedWrites &) = delete;
    DeniedWrites &operator=(const DeniedWrites &) = delete;
    ~DeniedWrites()
    {
        for (const QString &path : std::as_const(m_paths))
            setWritesDenied(path, false);
    }
    // path below HKEY_CURRENT_USER, without a leading backslash.
    bool deny(const QString &path, DWORD rights = WriteRights)
    {
        m_paths << path;
        return setWritesDenied(path, true, rights) == ERROR_SUCCESS;
    }
    void allow()
    {
        for (const QString &path : std::as_const(m_paths))
            setWritesDenied(path, false);
        m_paths.clear();
    }

private:
    QStringList m_paths;
};

} // namespace StoreTest
