// SPDX-License-Identifier: MIT
#include "platform/exception.h"
#include "fakedialogs.h"
#include "platform/imagecontrol.h"
#include "platform/jpeg.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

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
    QByteArray m_photo;
};

void tst_Jpeg::initTestCase()
{
    QFile file(QStringLiteral(":/pictures/photo1.jpg"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    m_photo = file.readAll();
    QVERIFY(m_photo.size() > 1000);
}

void tst_Jpeg::decodesBoardPictures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    for (int i = 1; i <= 6; ++i)
        QTest::addRow("photo%d", i) << QStringLiteral(":/pictures/photo%1.jpg").arg(i) << QSize(315, 315);
    QTest::newRow("backside") << ":/pictures/backside.jpg" << QSize(315, 315);
    QTest::newRow("author") << ":/pictures/author.jpg" << QSize(492, 492);
}

void tst_Jpeg::decodesBoardPictures()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    const QImage image = Platform::loadJpeg(path);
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
    for (int i = int(corrupt.size()) / 2; i < corrupt.size() - 2; i += 7)
        corrupt[i] = char(0xff);
    QTest::newRow("corrupt scan") << corrupt;
}

void tst_Jpeg::rejectsDamagedData()
{
    QFETCH(QByteArray, data);
    QVERIFY_THROWS_EXCEPTION(Exception, Platform::decodeJpeg(data));
}

void tst_Jpeg::damagedPictureIsReported()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.jpg"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(m_photo.left(300));
    file.close();
    FakeDialogs dialogs;
    Platform::ImageControl control;
    control.setResource(path);
    QCOMPARE(dialogs.errors.size(), 1);
    QVERIFY2(dialogs.errors.first().contains(path), qPrintable(dialogs.errors.first()));
    QVERIFY(control.picture().isNull());
}

void tst_Jpeg::cardReportsClicksWithItsIdentity()
{
    QWidget panel;
    Platform::ImageControl first(&panel), second(&panel);
    first.setGeometry(0, 0, 105, 105);
    second.setGeometry(115, 0, 105, 105);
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
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    qint64 sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row), q = y.pixel(column, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    return double(sum) / (3.0 * x.width() * x.height());
}

QImage renderAt(QWidget &widget, qreal ratio)
{
    QImage image((QSizeF(widget.size()) * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    widget.render(&image);
    return image;
}

} // namespace

void tst_Jpeg::cardIsSharpAtDeviceRatio_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("cat at 200 %") << ":/pictures/photo1.jpg" << 2.0;
    QTest::newRow("back at 200 %") << ":/pictures/backside.jpg" << 2.0;
    QTest::newRow("galaxy at 150 %") << ":/pictures/photo3.jpg" << 1.5;
    QTest::newRow("camera at 300 %") << ":/pictures/photo6.jpg" << 3.0;
}

// A card on a scaled screen shows the picture's own pixels, not its
// 105-pixel rendering blown up.
void tst_Jpeg::cardIsSharpAtDeviceRatio()
{
    QFETCH(QString, path);
    QFETCH(qreal, ratio);
    Platform::ImageControl card;
    card.setResource(path);
    card.setStretch(true);
    card.resize(105, 105);

    const QImage sharp = renderAt(card, ratio);
    const QImage blownUp = renderAt(card, 1).scaled(sharp.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage ideal = card.picture().toImage().scaled(sharp.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const double fromIdeal = meanDifference(sharp, ideal);
    const double fromBlownUp = meanDifference(sharp, blownUp);
    QVERIFY2(fromIdeal < 1.0, qPrintable(QString::number(fromIdeal)));
    QVERIFY2(fromBlownUp > 4 * fromIdeal + 1.0, qPrintable(QStringLiteral("%1 %2").arg(fromBlownUp).arg(fromIdeal)));
}

QTEST_MAIN(tst_Jpeg)
#include "tst_jpeg.moc"
