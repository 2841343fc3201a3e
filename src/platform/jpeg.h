// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QImage>

namespace Platform {

// Decodes JPEG bytes with libjpeg-turbo. Truncated or corrupt data raises
// Exception naming what went wrong; it never yields a half-decoded picture.
QImage decodeJpeg(const QByteArray &data);

// Loads and decodes a JPEG picture from a file or Qt resource path.
QImage loadJpeg(const QString &path);

} // namespace Platform
