// SPDX-License-Identifier: MIT
#include "game/photolibrary.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QThreadPool>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using Photos::Attempt;
using Photos::PhotoFile;

namespace {

// A stored picture whose quadrants have four colours, so that a test sees
// which corner ends up where.
const QRgb Red = qRgb(220, 0, 0);
const QRgb Green = qRgb(0, 200, 0);
const QRgb Blue = qRgb(0, 0, 220);
const QRgb Yellow = qRgb(230, 230, 0);

QImage quadrants(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height / 2, QColor(Red));
    // The right and bottom parts take the remainder, so odd sizes leave no unpainted strip: a
    // width of 31 is split into 15 and 16.
    painter.fillRect(width / 2, 0, width - width / 2, height / 2, QColor(Green));
    painter.fillRect(0, height / 2, width / 2, height - height / 2, QColor(Blue));
    painter.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, QColor(Yellow));
    return image;
}

// Gives empty bytes if the format can't be written, for instance when its plugin is not installed;
// preparesCards() checks for that before it blames the reader.
QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(95);
    return writer.write(image) ? bytes : QByteArray();
}

// A JPEG with an EXIF block whose one tag is the orientation, as cameras write it.
QByteArray jpegWithOrientation(const QImage &image, quint16 orientation)
{
    const QByteArray jpeg = encoded(image, "jpeg");
    // The lengths here and below are given explicitly because the literals contain zero bytes, at
    // which a plain conversion would stop.
    QByteArray tiff("MM\0\x2a\0\0\0\x08", 8); // big-endian, first IFD at 8
    const auto put16 = [&](quint16 v) { tiff.append(char(v >> 8)).append(char(v & 0xff)); };
    const auto put32 = [&](quint32 v) { put16(quint16(v >> 16)); put16(quint16(v)); };
    put16(1);                       // one entry
    put16(0x0112);                  // Orientation
    put16(3);                       // SHORT
    put32(1);                       // one value
    // A SHORT fills only the first two of the four value bytes: orientation 6 is stored as 00 06
    // 00 00.
    put16(orientation), put16(0);   // the value, left-justified
    put32(0);                       // no next IFD
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xff\xe1", 2);
    // The length counts its own two bytes but not the marker before it. The TIFF part is 8 + 2 +
    // 12 + 4 = 26 bytes, the payload 32, so 34 is written.
    const quint16 length = quint16(payload.size() + 2);
    segment.append(char(length >> 8)).append(char(length & 0xff)).append(payload);
    // The segment goes straight after the two-byte start-of-image marker, ahead of everything the
    // writer put there.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

// A BMP header that promises a picture larger than any allocation allows.
QByteArray hugeBmp()
{
    QByteArray bytes = encoded(quadrants(64, 64), "bmp");
    // Bytes 18 and 22 of a BMP hold the width and the height. At four bytes a pixel, 60000 by
    // 60000 would take 14.4 GB, while the pixel data stays that of a 64 by 64 picture.
    qToLittleEndian<qint32>(60000, bytes.data() + 18);
    qToLittleEndian<qint32>(60000, bytes.data() + 22);
    return bytes;
}

// Quadrants count 0 to 3 as top left, top right, bottom left, bottom right, the order of the
// expected corner lists. The sample is taken mid-quadrant, at 78 or 236 on a 315-pixel card, far
// from the borders where scaling and JPEG mix colours.
QRgb cornerColour(const QImage &card, int quadrant)
{
    const int x = quadrant % 2 == 0 ? card.width() / 4 : card.width() * 3 / 4;
    const int y = quadrant < 2 ? card.height() / 4 : card.height() * 3 / 4;
    return card.pixel(x, y);
}

// Leaves room for JPEG loss and scaling. Any two of the colours named below differ by at least 220
// in some channel, so a pixel can't be near two of them.
bool near(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) < 40 && qAbs(qGreen(a) - qGreen(b)) < 40 && qAbs(qBlue(a) - qBlue(b)) < 40;
}

QString colourName(QRgb colour)
{
    for (const auto &[name, rgb] : {std::pair{"red", Red}, {"green", Green}, {"blue", Blue}, {"yellow", Yellow},
                                    {"white", qRgb(255, 255, 255)}}) {
        if (near(colour, rgb))
            return QString::fromLatin1(name);
    }
    // An unexpected colour comes back as #rrggbb, so a failed comparison shows what was really on
    // the card.
    return QColor(colour).name();
}

} // namespace

// Tests the photo code from the inside out: one file made into a card, the draw of a deal with
// made-up files, the listing of a folder, and then PhotoLibrary, which delivers whole deals by
// signal from real files.
class tst_PhotoLibrary : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void preparesCards_data();
    void preparesCards();
    void skipsUnusableFiles_data();
    void skipsUnusableFiles();
    void picksSixDifferentPhotos_data();
    void picksSixDifferentPhotos();
    void listsFolderTree();
    void libraryDealsFromAFolder();
    void libraryReportsBadFolders_data();
    void libraryReportsBadFolders();
    void cancelledWorkIsNeverDelivered();
    void dealsWithOneSharedWorkerThread();

private:
    QString write(const QString &name, const QByteArray &bytes);
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_PhotoLibrary::init()
{
    // A fresh folder for every row; replacing the pointer deletes the previous folder with its
    // files, so a listing sees only what its own test wrote.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Writes a file under the test folder, making the folders on its way, and returns the full path. A
// failure ends the program, because a QVERIFY in a helper would leave only the helper and let the
// test run on.
QString tst_PhotoLibrary::write(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir->filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void tst_PhotoLibrary::preparesCards_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QStringList>("corners"); // top left, top right, bottom left, bottom right

    // Each EXIF orientation: the card shows the picture as the camera was held.
    const QImage landscape = quadrants(400, 300);
    const QStringList upright{"red", "green", "blue", "yellow"};
    // Row n - 1 belongs to orientation n. For 6, the stored rows red green and blue yellow are
    // turned clockwise: the left column, read from below, becomes the top row, blue red, and the
    // right column becomes yellow green.
    const QList<QStringList> byOrientation{
        upright,
        {"green", "red", "yellow", "blue"},  // 2: mirrored left to right
        {"yellow", "blue", "green", "red"},  // 3: turned half round
        {"blue", "yellow", "red", "green"},  // 4: mirrored top to bottom
        {"red", "blue", "green", "yellow"},  // 5: mirrored along the main diagonal
        {"blue", "red", "yellow", "green"},  // 6: turned a quarter clockwise
        {"yellow", "green", "blue", "red"},  // 7: mirrored along the other diagonal
        {"green", "yellow", "red", "blue"},  // 8: turned a quarter anticlockwise
    };
    for (int orientation = 1; orientation <= 8; ++orientation) {
        QTest::addRow("exif orientation %d", orientation)
            << jpegWithOrientation(landscape, quint16(orientation)) << "jpg" << byOrientation.at(orientation - 1);
    }

    // Every format the readers are installed for.
    for (const char *format : {"png", "bmp", "webp", "tiff"})
        QTest::addRow("%s", format) << encoded(landscape, format) << format << upright;
    QTest::newRow("large jpeg") << encoded(quadrants(4000, 3000), "jpeg") << "jpg" << upright;
    // The centre square covers rows 850 to 1150 and the colours meet at row 1000, so all four
    // corners survive the cut.
    QTest::newRow("tall") << encoded(quadrants(300, 2000), "png") << "png" << upright;
    QTest::newRow("small, scaled up") << encoded(quadrants(40, 60), "png") << "png" << upright;

    // Only the centre square is kept: a panorama's ends are cut off.
    QImage wide(3000, 300, QImage::Format_RGB32);
    wide.fill(QColor(Blue));
    {
        // The painter has a block of its own so that it has finished with the picture before the
        // picture is encoded.
        QPainter painter(&wide);
        // The centre square starts at (3000 - 300) / 2 = 1350 and is 300 wide, exactly the green
        // part. Blue in a corner would mean that the cut is off centre or that the whole width was
        // squeezed in.
        painter.fillRect(1350, 0, 300, 300, QColor(Green));
    }
    QTest::newRow("wide") << encoded(wide, "png") << "png" << QStringList{"green", "green", "green", "green"};

    // Transparent parts lie on white.
    QImage clear(200, 200, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    {
        QPainter painter(&clear);
        painter.fillRect(0, 0, 100, 100, QColor(Red));
    }
    QTest::newRow("transparency") << encoded(clear, "png") << "png" << QStringList{"red", "white", "white", "white"};
}

void tst_PhotoLibrary::preparesCards()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, suffix);
    QFETCH(QStringList, corners);
    // Empty bytes mean that the test could not encode its picture, which is no fault of
    // prepareCard().
    QVERIFY(!bytes.isEmpty());
    const QString path = write(QStringLiteral("photo.") + suffix, bytes);
    const Photos::Card card = Photos::prepareCard({path, bytes.size(), false});
    QVERIFY2(card.failure.isEmpty(), qPrintable(card.failure));
    QCOMPARE(card.card.size(), QSize(Photos::CardSide, Photos::CardSide));
    // The white under transparent parts must be part of the card itself, not left to whatever is
    // drawn behind it.
    QVERIFY(!card.card.hasAlphaChannel());
    QStringList seen;
    for (int quadrant = 0; quadrant < 4; ++quadrant)
        seen << colourName(cornerColour(card.card, quadrant));
    QCOMPARE(seen, corners);
}

void tst_PhotoLibrary::skipsUnusableFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("suffix");

    const QByteArray jpeg = encoded(quadrants(400, 300), "jpeg");
    QTest::newRow("empty") << QByteArray() << "jpg";
    // The start of the file is intact here, so the fault only shows once the pixels are decoded. A
    // partly decoded picture must not become a card.
    QTest::newRow("truncated") << jpeg.left(jpeg.size() / 3) << "jpg";
    QTest::newRow("only the header") << jpeg.left(200) << "jpg";
    QTest::newRow("corrupt") << QByteArray(jpeg.left(400) + QByteArray(3000, '\xff')) << "jpg";
    QTest::newRow("not a picture") << QByteArray("Dit is geen foto.\n") << "png";
    QTest::newRow("beyond the allocation limit") << hugeBmp() << "bmp";
    // The shorter side counts: 31 by 200 is refused for its width, while the 40 by 60 picture in
    // preparesCards() is accepted.
    QTest::newRow("too small") << encoded(quadrants(31, 200), "png") << "png";
    QTest::newRow("tiny") << encoded(quadrants(8, 8), "png") << "png";
}

void tst_PhotoLibrary::skipsUnusableFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, suffix);
    const QString path = write(QStringLiteral("broken.") + suffix, bytes);
    const Photos::Card card = Photos::prepareCard({path, bytes.size(), false});
    // A refused file gives no picture and does give a reason; the two always go together here.
    QVERIFY(card.card.isNull());
    QVERIFY(!card.failure.isEmpty());
}

void tst_PhotoLibrary::picksSixDifferentPhotos_data()
{
    // Content keys of the files; an empty key is a file that cannot be used.
    QTest::addColumn<QList<QByteArray>>("keys");
    QTest::addColumn<QList<int>>("previous"); // files of the previous deal
    QTest::addColumn<int>("dealt");
    // Set only where enough other photos exist: twelve less the six of the last deal leaves
    // exactly six.
    QTest::addColumn<bool>("avoidsPrevious");

    const auto distinct = [](int count) {
        QList<QByteArray> keys;
        for (int i = 0; i < count; ++i)
            keys << QByteArray::number(i);
        return keys;
    };
    QTest::newRow("six of many") << distinct(40) << QList<int>{} << 6 << false;
    QTest::newRow("twelve: none of the last deal") << distinct(12) << QList<int>{0, 1, 2, 3, 4, 5} << 6 << true;
    // Only files 6 and 7 are new, so four photos of the last deal must come back to make six.
    QTest::newRow("eight: the last deal fills up") << distinct(8) << QList<int>{0, 1, 2, 3, 4, 5} << 6 << false;
    QTest::newRow("exactly six") << distinct(6) << QList<int>{0, 1, 2, 3, 4, 5} << 6 << false;
    QTest::newRow("fewer than six") << distinct(4) << QList<int>{} << 4 << false;

    QList<QByteArray> copies = distinct(5);
    copies << "0" << "0" << "3"; // three copies of two photos
    // Eight files with the keys 0 1 2 3 4 0 0 3 hold five different photos, so five are dealt.
    QTest::newRow("copies count once") << copies << QList<int>{} << 5 << false;

    QList<QByteArray> broken = distinct(9);
    for (int i : {0, 2, 4, 6})
        broken[i].clear();
    // Of nine files 0, 2, 4 and 6 are unusable, which leaves 1, 3, 5, 7 and 8.
    QTest::newRow("unusable files skipped") << broken << QList<int>{} << 5 << false;
    QTest::newRow("none usable") << QList<QByteArray>(10) << QList<int>{} << 0 << false;
}

void tst_PhotoLibrary::picksSixDifferentPhotos()
{
    QFETCH(QList<QByteArray>, keys);
    QFETCH(QList<int>, previous);
    QFETCH(int, dealt);
    QFETCH(bool, avoidsPrevious);

    // The previous deal is handed over as content keys, not as file numbers, so a copy of a dealt
    // photo can be recognised too.
    QSet<QByteArray> previousKeys;
    for (int file : previous)
        previousKeys.insert(keys.at(file));
    // Several seeds, so that no lucky draw hides a fault.
    for (std::uint64_t seed = 1; seed <= 25; ++seed) {
        QSet<int> tried;
        // Takes the place of decoding: for each file number asked for, it returns in the same
        // order whether the file is usable and its content key. It also notes each file in tried,
        // which the checks below rely on.
        const Photos::TryFiles tryFiles = [&](const QList<int> &files) {
            QList<Attempt> attempts;
            for (int file : files) {
                // Decoding is the costly part, so one draw may ask for a file only once. QVERIFY
                // can't be used here, since it returns without a value and this function must
                // return a list.
                if (tried.contains(file))
                    qFatal("file %d tried twice", file);
                tried.insert(file);
                attempts << Attempt{!keys.at(file).isEmpty(), keys.at(file)};
            }
            return attempts;
        };
        const Photos::Pick pick = Photos::pickDeal(int(keys.size()), {}, previousKeys, seed, tryFiles);
        QCOMPARE(pick.chosen.size(), dealt);
        QSet<QByteArray> seen;
        for (int file : pick.chosen) {
            QVERIFY(!keys.at(file).isEmpty());
            QVERIFY2(!seen.contains(keys.at(file)), "two files of one photo in a deal");
            seen.insert(keys.at(file));
            if (avoidsPrevious)
                QVERIFY2(!previous.contains(file), "a photo of the last deal again");
        }
        // Files that were never tried need not be listed; this checks only that no usable file is
        // called unusable.
        for (int file : pick.unusable)
            QVERIFY(keys.at(file).isEmpty());

        // Files found unusable are not tried again at the next deal.
        QSet<int> unusable(pick.unusable.cbegin(), pick.unusable.cend());
        // The second draw may well ask for usable files of the first, which would otherwise count
        // as tried twice.
        tried.clear();
        Photos::pickDeal(int(keys.size()), unusable, {}, seed + 100, tryFiles);
        QVERIFY(!tried.intersects(unusable));
    }
}

void tst_PhotoLibrary::listsFolderTree()
{
    const QByteArray photo = encoded(quadrants(64, 48), "png");
    // These bytes are written four times, but two of the copies lie under hidden names. The two
    // visible ones share their size, and so must be marked as sizeShared.
    write("a.png", photo);
    write("b.JPG", encoded(quadrants(64, 48), "jpeg"));
    write("sub/deeper/c.webp", encoded(quadrants(64, 48), "webp"));
    write("sub/copy of a.png", photo);
    write("notes.txt", "not a picture");
    write(".hidden/d.png", photo);
    write("sub/.e.png", photo);
    // The link leads back to the top folder; a listing that followed it would go round and find
    // the same files again.
    QVERIFY(QFile::link(m_dir->path(), m_dir->filePath("sub/loop")));
    QVERIFY(QFile::link(m_dir->filePath("a.png"), m_dir->filePath("link to a.png")));
    // Windows' QFile::link makes a shortcut, a file of its own that only the
    // shell follows: the listing rightly takes it for a file named .png.
    if (!QFileInfo(m_dir->filePath("link to a.png")).isSymLink())
        QVERIFY(QFile::remove(m_dir->filePath("link to a.png")));
#ifdef Q_OS_UNIX
    // A pipe would block whoever opens it.
    const QByteArray pipe = QFile::encodeName(m_dir->filePath("pipe.jpg"));
    QCOMPARE(::mkfifo(pipe.constData(), 0600), 0);
    // The pipe is first named as the source itself, then left in the folder for the listing below.
    // Its name ends in .jpg, so only its file type can rule it out.
    QVERIFY(Photos::listPhotos({QFile::decodeName(pipe)}).files.isEmpty());
#endif

    const Photos::Listing listing = Photos::listPhotos({m_dir->path()});
    QVERIFY(listing.error.isEmpty());
    QStringList found;
    for (const PhotoFile &file : listing.files) {
        found << QDir(m_dir->path()).relativeFilePath(file.path);
        // Only files of equal size are compared by content.
        QCOMPARE(file.sizeShared, file.size == photo.size());
    }
    // The test is about which files are found, not about the order in which they are listed.
    found.sort();
    QCOMPARE(found, (QStringList{"a.png", "b.JPG", "sub/copy of a.png", "sub/deeper/c.webp"}));
}

void tst_PhotoLibrary::libraryDealsFromAFolder()
{
    // Seven photos in seven colours, a copy, and a broken file.
    const QList<QColor> colours{Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta, Qt::black};
    for (int i = 0; i < colours.size(); ++i) {
        // Each picture is one flat colour stored without loss, so a single pixel of its card tells
        // which photo it is.
        QImage image(100 + i, 80, QImage::Format_RGB32);
        image.fill(colours.at(i));
        write(QStringLiteral("kleur %1.png").arg(i), encoded(image, "png"));
    }
    QFile::copy(m_dir->filePath("kleur 0.png"), m_dir->filePath("nog eens kleur 0.png"));
    write("kapot.jpg", "\xff\xd8\xff broken");

    Photos::PhotoLibrary library;
    QSignalSpy ready(&library, &Photos::PhotoLibrary::dealReady);
    QSignalSpy progress(&library, &Photos::PhotoLibrary::progress);
    library.setSource({m_dir->path()});
    QSet<QRgb> previous;
    for (int deal = 0; deal < 4; ++deal) {
        library.requestDeal();
        // A request marks the library busy at once, but its result arrives through the event loop,
        // which the wait below keeps running.
        QVERIFY(library.busy());
        QTRY_COMPARE_WITH_TIMEOUT(ready.size(), deal + 1, 30000);
        const auto result = ready.at(deal).at(0).value<Photos::Deal>();
        QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
        QCOMPARE(result.cards.size(), 6);
        QSet<QRgb> faces;
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(result.cards.at(i).size(), QSize(315, 315));
            faces.insert(result.cards.at(i).pixel(150, 150));
            // The copy's name contains this text as well, so it may stand in for its original;
            // kapot.jpg may not appear.
            QVERIFY(result.names.at(i).contains(QLatin1String("kleur ")));
        }
        QCOMPARE(faces.size(), 6); // the copy never makes a second pair of one photo
        // Seven photos are fewer than twelve: at most one is new.
        if (deal > 0)
            QVERIFY((faces & previous).size() >= 5);
        previous = faces;
    }
    QVERIFY(!progress.isEmpty());
    // The first value of the last progress signal is the full number of cards in a deal.
    QCOMPARE(progress.last().at(0).toInt(), 6);
}

void tst_PhotoLibrary::libraryReportsBadFolders_data()
{
    QTest::addColumn<QString>("folder"); // under the test folder
    // The number of good pictures to write; -1 stands for a source folder that doesn't exist.
    QTest::addColumn<int>("photos");
    QTest::addColumn<QString>("says");

    QTest::newRow("three photos") << "drie" << 3 << "te weinig bruikbare foto's: 3";
    QTest::newRow("no photos") << "leeg" << 0 << "te weinig bruikbare foto's: 0";
    QTest::newRow("gone") << "weg" << -1 << "niet (meer) te vinden";
}

void tst_PhotoLibrary::libraryReportsBadFolders()
{
    QFETCH(QString, folder);
    QFETCH(int, photos);
    QFETCH(QString, says);
    const QString path = m_dir->filePath(folder);
    if (photos >= 0)
        QVERIFY(QDir().mkpath(path));
    for (int i = 0; i < photos; ++i) {
        // The colour is the same for all, but widths 50, 51 and 52 make them different photos. As
        // mere copies they would not count as three.
        QImage image(50 + i, 50, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        write(folder + QStringLiteral("/%1.png").arg(i), encoded(image, "png"));
    }
    // The broken file must not be counted, so the row with three photos still reports 3 and the
    // empty one 0.
    write(folder + QStringLiteral("/kapot.png"), "geen foto");

    Photos::PhotoLibrary library;
    QSignalSpy ready(&library, &Photos::PhotoLibrary::dealReady);
    // write() has just made the folder itself, in the last row too. What is missing there is
    // nergens below it, whose path still contains the folder's path that the error is searched
    // for.
    library.setSource({photos >= 0 ? path : path + QStringLiteral("/nergens")});
    library.requestDeal();
    QTRY_COMPARE_WITH_TIMEOUT(ready.size(), 1, 30000);
    const auto result = ready.at(0).at(0).value<Photos::Deal>();
    QVERIFY(result.cards.isEmpty());
    QVERIFY2(result.error.contains(QDir::toNativeSeparators(path)), qPrintable(result.error));
    QVERIFY2(result.error.contains(says), qPrintable(result.error));
}

void tst_PhotoLibrary::cancelledWorkIsNeverDelivered()
{
    for (int i = 0; i < 8; ++i)
        write(QStringLiteral("%1.jpg").arg(i), encoded(quadrants(800 + i, 600), "jpeg"));
    // Held by pointer so that the test can destroy the library in the middle of a deal, at the
    // end.
    auto library = std::make_unique<Photos::PhotoLibrary>();
    QSignalSpy ready(library.get(), &Photos::PhotoLibrary::dealReady);
    library->setSource({m_dir->path()});
    library->requestDeal();
    library->setSource({m_dir->path()}); // a new choice drops the work in flight
    library->requestDeal();
    // Three requests, one result: the first is dropped by the second setSource(), and this one,
    // made while a deal is under way, adds no delivery of its own.
    library->requestDeal();
    QTRY_COMPARE_WITH_TIMEOUT(ready.size(), 1, 60000);
    // Keeps the event loop running a little longer, so that a late delivery of the dropped work
    // would be counted.
    QTest::qWait(200);
    QCOMPARE(ready.size(), 1);
    // Ending while a deal is prepared waits for nothing but the file at hand.
    library->requestDeal();
    library.reset();
}

void tst_PhotoLibrary::dealsWithOneSharedWorkerThread()
{
    // Qt's smooth scaling hands slices of a large picture to the shared
    // thread pool and waits for them. A one-core machine has one shared
    // worker: a deal that waited on it for its decodes could never end.
    QThreadPool *shared = QThreadPool::globalInstance();
    const int threads = shared->maxThreadCount();
    shared->setMaxThreadCount(1);
    // The pool belongs to the whole process, so its size is put back even if a check below fails
    // and leaves the test early.
    const auto restore = qScopeGuard([&] { shared->setMaxThreadCount(threads); });
    for (int i = 0; i < 6; ++i)
        write(QStringLiteral("%1.jpg").arg(i), encoded(quadrants(1600 + i, 1200), "jpeg"));
    Photos::PhotoLibrary library;
    QSignalSpy ready(&library, &Photos::PhotoLibrary::dealReady);
    library.setSource({m_dir->path()});
    library.requestDeal();
    // Decodes that wait on each other would show here as a wait that runs out after a minute.
    QTRY_COMPARE_WITH_TIMEOUT(ready.size(), 1, 60000);
    QCOMPARE(ready.at(0).at(0).value<Photos::Deal>().cards.size(), 6);
}

QTEST_MAIN(tst_PhotoLibrary)
#include "tst_photolibrary.moc"
