// SPDX-License-Identifier: MIT
#pragma once

#include "platform/core/version.h"

#include <QString>

namespace Platform {

// The file version in the version resource of the file at path; raises an
// Exception naming the file when it has none or cannot be read.
FileVersion fileVersion(const QString &path);

} // namespace Platform
