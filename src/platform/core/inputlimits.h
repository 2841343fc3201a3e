// SPDX-License-Identifier: MIT
#pragma once

namespace Platform {

// The most UTF-16 units the input box's edit takes: as long as a name the
// Top 10 keeps, which needs no widget to know it.
inline constexpr int InputBoxMaxLength = 255;

} // namespace Platform
