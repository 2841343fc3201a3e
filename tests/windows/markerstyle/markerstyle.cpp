// SPDX-License-Identifier: MIT
// A style plug-in that styles nothing: loading it writes the file that
// TG_PLUGIN_MARKER names, so that a test sees which folders Qt loads
// plug-ins from.
#include <QStylePlugin>

#include <windows.h>

namespace {

struct Marker
{
    Marker()
    {
        wchar_t path[MAX_PATH];
        const DWORD length = ::GetEnvironmentVariableW(L"TG_PLUGIN_MARKER", path, MAX_PATH);
        if (length == 0 || length >= MAX_PATH)
            return;
        const HANDLE file = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE)
            ::CloseHandle(file);
    }
};
const Marker marker;

} // namespace

class MarkerStylePlugin : public QStylePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QStyleFactoryInterface_iid FILE "markerstyle.json")

public:
    QStyle *create(const QString &) override { return nullptr; }
};

#include "markerstyle.moc"
