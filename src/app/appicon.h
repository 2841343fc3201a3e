// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>

// The window icon in every size a window manager may draw, 16 to 256 pixels,
// from the embedded pictures. Each size is stored unpacked, so building the
// icon decodes nothing and loads no image format plugin.
QIcon applicationIcon();
