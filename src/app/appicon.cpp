// SPDX-License-Identifier: MIT
#include "app/appicon.h"

#include <QFile>
#include <QImage>
#include <QPixmap>

// Builds the icon from raw embedded pixels, one pixmap per size; a size whose file cannot be
// opened or has the wrong length is left out.
QIcon applicationIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        QFile file(QStringLiteral(":/pictures/icon-%1.rgba").arg(size));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray pixels = file.readAll();
        // QImage trusts the given dimensions: size 16 must supply 1024 bytes.
        if (pixels.size() != qsizetype(size) * size * 4)
            continue;
        // fromImage copies, so the image may borrow the bytes.
        const QImage image(reinterpret_cast<const uchar *>(pixels.constData()), size, size,
                           size * 4, QImage::Format_RGBA8888);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}
