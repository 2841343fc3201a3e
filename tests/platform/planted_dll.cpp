// SPDX-License-Identifier: MIT
// A DLL planted where a search by name would find it: loading it writes the
// file that TG_PLUGIN_MARKER names.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason != DLL_PROCESS_ATTACH)
        return TRUE;
    wchar_t path[MAX_PATH];
    const DWORD length = ::GetEnvironmentVariableW(L"TG_PLUGIN_MARKER", path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return TRUE;
    const HANDLE file = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE)
        ::CloseHandle(file);
    return TRUE;
}
