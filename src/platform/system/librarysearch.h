// SPDX-License-Identifier: MIT
#pragma once

namespace Platform {

// Confines the code this process loads by name to the program's own folder
// and the system's: never the working folder, PATH or a folder a DLL was
// planted in. Called first thing in main(), before anything is loaded.
void restrictLibrarySearch();

} // namespace Platform
