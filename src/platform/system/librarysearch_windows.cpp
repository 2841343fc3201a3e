// SPDX-License-Identifier: MIT
#include "platform/system/librarysearch.h"

#include <windows.h>

namespace Platform {

void restrictLibrarySearch()
{
    // Qt loads its plug-ins by full path, and whatever they import lies
    // beside the program or in System32.
    ::SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    // Also takes the working folder out of the search of a plain LoadLibrary.
    ::SetDllDirectoryW(L"");
}

} // namespace Platform
