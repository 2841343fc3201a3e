// SPDX-License-Identifier: MIT
#include "platform/core/exception.h"
#include "fakedialogs.h"
#include "platform/widgets/imagecontrol.h"
#include "platform/widgets/jpeg.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Checks the JPEG decoder and the control that shows its pictures, using the pictures in the
// program's resources. One picture's bytes are read once at the start, and the damage tests cut or
// overwrite copies of them. The size rows fix which eighth of the stored size is decoded for a
// wanted minimum. The last test builds on that: it renders a control at several device ratios and
// measures the result against the stored picture scaled directly.
class tst_Jpeg : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void decodesBoardPictures_data();
    void decodesBoardPictures();
    void rejectsDamagedData_data();
    void rejectsDamagedData();
    void damagedPictureIsReported();
    void cardReportsClicksWithItsIdentity();
    void cardIsSharpAtDeviceRatio_data();
    void cardIsSharpAtDeviceRatio();

private:
    // The encoded bytes of photo1.jpg, read in initTestCase(); tests work on copies and leave it
    // unchanged.
    QByteArray m_photo;
};

// Runs once, before any _data slot, so rejectsDamagedData_data() can already cut pieces from
// m_photo.
void tst_Jpeg::initTestCase()
{
    QFile file(QStringLiteral(":/pictures/photo1.jpg"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    m_photo = file.readAll();
    // Makes sure that the cuts to 200 and 300 bytes further down really lose part of the picture.
    QVERIFY(m_photo.size() > 1000);
}

void tst_Jpeg::decodesBoardPictures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QSize>("size");
    for (int i = 1; i <= 6; ++i)
        QTest::addRow("photo%d", i) << QStringLiteral(":/pictures/photo%1.jpg").arg(i) << QSize() << QSize(315, 315);
    QTest::newRow("backside") << ":/pictures/backside.jpg" << QSize() << QSize(315, 315);
    QTest::newRow("author") << ":/pictures/author.jpg" << QSize() << QSize(492, 492);
    // The smallest eighth of the stored size that covers the minimum.
    const QString photo = QStringLiteral(":/pictures/photo2.jpg");
    // Sizes round up: 3/8 of 315 is 118.1, so 119, while 2/8 gives 79, too small for 105.
    QTest::newRow("card at 100 %") << photo << QSize(105, 105) << QSize(119, 119);
    // 4/8 of 315 is 157.5. Only rounding up makes it the 158 asked for; rounding down would push
    // the choice to 5/8.
    QTest::newRow("card at 150 %") << photo << QSize(158, 158) << QSize(158, 158);
    // 5/8 gives 197, just short of 210, so 6/8 is taken: 236.25, rounded up to 237.
    QTest::newRow("card at 200 %") << photo << QSize(210, 210) << QSize(237, 237);
    QTest::newRow("card at 300 %") << photo << QSize(315, 315) << QSize(315, 315);
    // No eighth covers 420, so the full stored size is the ceiling.
    QTest::newRow("never above stored") << photo << QSize(420, 420) << QSize(315, 315);
    // Both sides must be covered. The width of 40 would do with 1/8, but the height of 200 is more
    // than the 197 of 5/8, so 6/8 it is.
    QTest::newRow("wider than high") << photo << QSize(40, 200) << QSize(237, 237);
    // 1/8 is the smallest step: 39.4, rounded up to 40.
    QTest::newRow("tiny") << photo << QSize(1, 1) << QSize(40, 40);
    // The steps follow the picture's own size: 3/8 of 492 is 184.5, so 185, and 2/8 would give
    // only 123.
    QTest::newRow("author at 100 %") << ":/pictures/author.jpg" << QSize(164, 164) << QSize(185, 185);
}

void tst_Jpeg::decodesBoardPictures()
{
    QFETCH(QString, path);
    QFETCH(QSize, minimum);
    QFETCH(QSize, size);
    const QImage image = Platform::loadJpeg(path, minimum);
    QCOMPARE(image.size(), size);
    // Real colour content, not a grey fill.
    QVERIFY(image.pixel(size.width() / 2, size.height() / 2) != image.pixel(1, 1)
            || image.pixel(10, 50) != image.pixel(90, 50));
}

void tst_Jpeg::rejectsDamagedData_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not a JPEG") << QByteArray("GIF89a not a jpeg at all");
    QTest::newRow("header only") << m_photo.left(200);
    QTest::newRow("truncated") << m_photo.left(m_photo.size() / 2);
    QByteArray corrupt = m_photo;
    // Overwrites every seventh byte of the second half with 0xff, the byte that introduces a
    // marker in JPEG data. The header and the last two bytes, where the end marker belongs, are
    // kept, so the damage lies in between.
    for (int i = int(corrupt.size()) / 2; i < corrupt.size() - 2; i += 7)
        corrupt[i] = char(0xff);
    QTest::newRow("corrupt scan") << corrupt;
}

void tst_Jpeg::rejectsDamagedData()
{
    QFETCH(QByteArray, data);
    // A partly decoded image does not count as success: damaged data has to end in an Exception.
    QVERIFY_THROWS_EXCEPTION(Exception, Platform::decodeJpeg(data));
}

void tst_Jpeg::damagedPictureIsReported()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.jpg"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(m_photo.left(300));
    // Closing writes out the buffered bytes before the control opens the same path.
    file.close();
    // The control is never handed this object, so it has to exist before setResource() for its
    // error list to receive the report.
    FakeDialogs dialogs;
    Platform::ImageControl control;
    control.setResource(path);
    QCOMPARE(dialogs.errors.size(), 1);
    QVERIFY2(dialogs.errors.first().contains(path), qPrintable(dialogs.errors.first()));
    // After the report the control holds no picture, not the part that could be read.
    QVERIFY(control.picture().isNull());
}

void tst_Jpeg::cardReportsClicksWithItsIdentity()
{
    QWidget panel;
    Platform::ImageControl first(&panel), second(&panel);
    first.setGeometry(0, 0, 105, 105);
    second.setGeometry(115, 0, 105, 105);
    // The signal carries the control that was clicked, so one receiver can tell cards apart. The
    // right click below must add no second signal.
    QSignalSpy spy(&second, &Platform::ImageControl::clicked);
    QTest::mouseClick(&second, Qt::LeftButton);
    QTest::mouseClick(&second, Qt::RightButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().value<Platform::ImageControl *>(), &second);
}

namespace {

// Mean difference per colour channel of two images of one size, 0 to 255.
double meanDifference(const QImage &a, const QImage &b)
{
    // One common format makes the pixels comparable. The loops run over the first image's size, so
    // the second must be at least as large.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    qint64 sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row), q = y.pixel(column, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    // Averages over three channels: images that differ by 6 in red alone, at every pixel, give
    // 2.0.
    return double(sum) / (3.0 * x.width() * x.height());
}

// Mean absolute Laplacian of the grey levels: how much fine detail there is.
double sharpness(const QImage &image)
{
    const QImage x = image.convertToFormat(QImage::Format_Grayscale8);
    qint64 sum = 0;
    // The outermost pixels are skipped because they lack a neighbour. A flat area adds nothing;
    // one pixel 10 brighter than flat surroundings adds 40 itself and 10 at each of its four
    // neighbours, 80 in all.
    for (int row = 1; row + 1 < x.height(); ++row) {
        const uchar *above = x.constScanLine(row - 1), *line = x.constScanLine(row), *below = x.constScanLine(row + 1);
        for (int column = 1; column + 1 < x.width(); ++column)
            sum += std::abs(4 * line[column] - line[column - 1] - line[column + 1] - above[column] - below[column]);
    }
    // Counts the inner pixels only, so the image must be more than 2 pixels wide and high.
    return double(sum) / ((x.width() - 2) * (x.height() - 2));
}

// Paints the widget as a screen with this device ratio would: 105 pixels at 1.5 make an image of
// 158 by 158, the half rounded up.
QImage renderAt(QWidget &widget, qreal ratio)
{
    QImage image((QSizeF(widget.size()) * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels; the fill gives whatever the widget leaves unpainted a
    // fixed value, so that the measurements repeat.
    image.fill(Qt::black);
    widget.render(&image);
    return image;
}

} // namespace

void tst_Jpeg::cardIsSharpAtDeviceRatio_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("cat at 100 %") << ":/pictures/photo1.jpg" << 1.0;
    QTest::newRow("cat at 200 %") << ":/pictures/photo1.jpg" << 2.0;
    QTest::newRow("back at 100 %") << ":/pictures/backside.jpg" << 1.0;
    QTest::newRow("back at 200 %") << ":/pictures/backside.jpg" << 2.0;
    QTest::newRow("galaxy at 100 %") << ":/pictures/photo3.jpg" << 1.0;
    QTest::newRow("galaxy at 150 %") << ":/pictures/photo3.jpg" << 1.5;
    QTest::newRow("camera at 100 %") << ":/pictures/photo6.jpg" << 1.0;
    QTest::newRow("camera at 300 %") << ":/pictures/photo6.jpg" << 3.0;
}

// A card shows the stored picture's own pixels scaled to the device pixels
// it covers, not its 105-pixel rendering blown up, though it decodes only
// what a plain screen needs until it is painted at a higher ratio. A card
// dealt from the picture is as sharp as the picture.
void tst_Jpeg::cardIsSharpAtDeviceRatio()
{
    QFETCH(QString, path);
    QFETCH(qreal, ratio);
    Platform::ImageControl source;
    source.resize(105, 105);
    source.setResource(path);
    // The test's screen is a plain one: 5/8 of the stored 315 pixels.
    QCOMPARE(source.picture().size(), QSize(197, 197));
    Platform::ImageControl card;
    card.resize(105, 105);
    card.setStretch(true);
    card.assignPicture(source);
    // Taken before the first painting, to compare with the key at the end.
    const qint64 identity = card.picture().cacheKey();

    const QImage sharp = renderAt(card, ratio);
    // What the card showed when it held the stored picture.
    const QImage stored = QPixmap::fromImage(Platform::loadJpeg(path)).toImage();
    // Scaled to exactly the rendered size, since meanDifference() compares pixel by pixel.
    const QImage ideal = stored.scaled(sharp.size(), Qt::IgnoreAspectRatio,
                                       Qt::SmoothTransformation);
    const double fromIdeal = meanDifference(sharp, ideal);
    QVERIFY2(fromIdeal < 2.0, qPrintable(QString::number(fromIdeal)));
    // A decode too small for its place is blurred; 3/8 of the stored size
    // loses a quarter of this measure of detail.
    QVERIFY2(sharpness(sharp) > 0.8 * sharpness(ideal),
             qPrintable(QStringLiteral("%1 %2").arg(sharpness(sharp)).arg(sharpness(ideal))));
    // At a ratio of 1 the blown-up image would be the rendering itself, with no difference to
    // measure.
    if (ratio > 1) {
        const QImage blownUp = renderAt(card, 1).scaled(sharp.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const double fromBlownUp = meanDifference(sharp, blownUp);
        // The card must be clearly farther from its blown-up rendering than from the ideal: with
        // 0.5 from the ideal, more than 3.0 is needed. The added 1.0 keeps the check meaningful
        // when the distance to the ideal is near zero.
        QVERIFY2(fromBlownUp > 4 * fromIdeal + 1.0, qPrintable(QStringLiteral("%1 %2").arg(fromBlownUp).arg(fromIdeal)));
    }
    // Painting sharper does not change which picture the card holds.
    QCOMPARE(card.picture().cacheKey(), identity);
}

// Widgets and pixmaps need a full application object, which this macro creates.
QTEST_MAIN(tst_Jpeg)
#include "tst_jpeg.moc"
