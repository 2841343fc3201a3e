// SPDX-License-Identifier: MIT
// Stand-in until the reader of the executable's version resource lands: the
// resource is made from the same project version.
#include "platform/system/versioninfo.h"

namespace Platform {

FileVersion executableVersion()
{
    return ProgramVersion;
}

} // namespace Platform
