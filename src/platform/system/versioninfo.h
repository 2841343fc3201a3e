// SPDX-License-Identifier: MIT
#pragma once

#include "platform/core/version.h"

namespace Platform {

// The file version of the running executable, as its own version resource
// gives it where executables carry one, and as it was built elsewhere.
FileVersion executableVersion();

} // namespace Platform
