// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QImage>

namespace Platform {

// Decodes JPEG bytes with libjpeg-turbo. Truncated or corrupt data raises
// Exception naming what went wrong; it never yields a half-decoded picture.
// With a minimum size the picture is decoded at the smallest of libjpeg's
// scales (1/8 to 8/8) that covers it in both directions, or at its stored
// size if none smaller does: a picture stored large for sharp screens costs a
// plain screen only the pixels it shows.
QImage decodeJpeg(const QByteArray &data, const QSize &minimumSize = QSize());

// Loads and decodes a JPEG picture from a file or Qt resource path.
QImage loadJpeg(const QString &path, const QSize &minimumSize = QSize());

} // namespace Platform
