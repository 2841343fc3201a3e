// SPDX-License-Identifier: MIT
// Linked into every Windows test process: HKEY_CURRENT_USER is a key of the
// test run's own for the process's lifetime, so that the tests, which plant
// and delete HKCU\Software\Corvane, never reach a player's Top 10 when they
// run on a real Windows PC. A process the test starts (a probe) works in its
// parent's key, which it is told of through the environment; the process
// that made the key deletes it. A probe built with TG_REGISTRY_OF_PARENT
// makes no key of its own: started by an end-to-end script, it works on the
// HKEY_CURRENT_USER of that test's own Wine prefix, the game's.
#include <iterator>
#include <string>

#include <windows.h>

namespace {

const wchar_t Variable[] = L"TG_TEST_CURRENT_USER";

class PrivateCurrentUser
{
public:
    PrivateCurrentUser()
    {
        wchar_t inherited[128];
        const DWORD length = ::GetEnvironmentVariableW(Variable, inherited, DWORD(std::size(inherited)));
        if (length > 0 && length < std::size(inherited)) {
            m_path.assign(inherited, length);
        } else {
#ifdef TG_REGISTRY_OF_PARENT
            return;
#endif
            m_path = L"Software\\Corvane test runs\\" + std::to_wstring(::GetCurrentProcessId()) + L'-'
                + std::to_wstring(::GetTickCount64());
            m_owner = true;
            ::SetEnvironmentVariableW(Variable, m_path.c_str());
        }
        if (::RegCreateKeyExW(HKEY_CURRENT_USER, m_path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                              nullptr, &m_key, nullptr)
                != ERROR_SUCCESS
            || ::RegOverridePredefKey(HKEY_CURRENT_USER, m_key) != ERROR_SUCCESS) {
            // Never run a test on the player's own key.
            ::OutputDebugStringW(L"cannot give this test a registry key of its own");
            ::ExitProcess(3);
        }
    }

    ~PrivateCurrentUser()
    {
        if (!m_key)
            return;
        ::RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
        ::RegCloseKey(m_key);
        if (!m_owner)
            return;
        ::RegDeleteTreeW(HKEY_CURRENT_USER, m_path.c_str());
        ::RegDeleteKeyW(HKEY_CURRENT_USER, m_path.c_str());
        // Fails while another run's key is still there.
        ::RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Corvane test runs");
    }

    PrivateCurrentUser(const PrivateCurrentUser &) = delete;
    PrivateCurrentUser &operator=(const PrivateCurrentUser &) = delete;

private:
    std::wstring m_path;
    HKEY m_key = nullptr;
    bool m_owner = false;
};

const PrivateCurrentUser privateCurrentUser;

} // namespace
