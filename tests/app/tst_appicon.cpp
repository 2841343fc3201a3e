// SPDX-License-Identifier: MIT
#include "app/appicon.h"

#include <QImage>
#include <QTest>

class tst_AppIcon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everySizeShowsTheInstalledPicture();
};

// The unpacked sizes are made from the icon theme's PNG files; one left behind
// after a change of the icon would show the old picture in the title bar.
void tst_AppIcon::everySizeShowsTheInstalledPicture()
{
    const QIcon icon = applicationIcon();
    const QList<int> sizes{16, 24, 32, 48, 64, 128, 256};
    QList<QSize> expected;
    for (int size : sizes)
        expected << QSize(size, size);
    QCOMPARE(icon.availableSizes(), expected);

    for (int size : sizes) {
        const QImage png(QStringLiteral(TG_PICTURES_DIR "/icon-%1.png").arg(size));
        QVERIFY2(!png.isNull(), qPrintable(QStringLiteral("icon-%1.png").arg(size)));
        const QImage shown = icon.pixmap(QSize(size, size), 1.0).toImage();
        QCOMPARE(shown.size(), png.size());
        // A pixmap keeps its alpha premultiplied: compare both in that form.
        const auto premultiplied = QImage::Format_ARGB32_Premultiplied;
        QVERIFY2(shown.convertToFormat(premultiplied) == png.convertToFormat(premultiplied),
                 qPrintable(QStringLiteral("%1 px differs from icon-%1.png").arg(size)));
    }
}

QTEST_MAIN(tst_AppIcon)
#include "tst_appicon.moc"
