// SPDX-License-Identifier: MIT
// A stand-in for the program a Windows desktop opens an address with:
// `opener.exe FILE ADDRESS` appends ADDRESS and a line break to FILE. It has
// neither a window nor a console, so unlike a console stand-in (cmd.exe and
// its console host under Wine) it never takes the keyboard from the game.
#include <windows.h>

#include <shellapi.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    int argc = 0;
    LPWSTR *argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc != 3)
        return 2;
    const int size = WideCharToMultiByte(CP_UTF8, 0, argv[2], -1, nullptr, 0, nullptr, nullptr);
    char line[4096];
    if (size <= 0 || size >= int(sizeof line))
        return 2;
    WideCharToMultiByte(CP_UTF8, 0, argv[2], -1, line, size, nullptr, nullptr);
    line[size - 1] = '\n';
    const HANDLE file = CreateFileW(argv[1], FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    const BOOL ok = WriteFile(file, line, DWORD(size), &written, nullptr);
    CloseHandle(file);
    LocalFree(argv);
    return ok && written == DWORD(size) ? 0 : 1;
}
