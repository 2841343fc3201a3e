// SPDX-License-Identifier: MIT
#include "platform/system/versioninfo.h"

namespace Platform {

// An ELF executable carries no version resource: the build's own version is it.
FileVersion executableVersion()
{
    return ProgramVersion;
}

} // namespace Platform
