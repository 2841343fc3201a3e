// SPDX-License-Identifier: MIT
#include "platform/system/librarysearch.h"

namespace Platform {

// The dynamic loader never looks in the working folder, and what
// LD_LIBRARY_PATH names is the user's own choice.
void restrictLibrarySearch()
{
}

} // namespace Platform
