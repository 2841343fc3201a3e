// SPDX-License-Identifier: MIT
#include "fakedialogs.h"
#include "game/gamerules.h"
#include "game/photochoice.h"
#include "game/twinglimpseform.h"
#include "platform/widgets/imagecontrol.h"
#include "platform/widgets/statusbar.h"
#include "platform/core/timer.h"

#include <QAccessible>
#include <QDir>
#include <QMimeData>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

using Platform::ImageControl;

// The main window with the player's own photos.
class tst_OwnPhotos : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void playsLevelsWithOwnPhotos();
    void badFolderGivesOneMessageAndBuiltInGame_data();
    void badFolderGivesOneMessageAndBuiltInGame();
    void choiceIsKeptForTheNextStart();
    void builtInAgainAtTheNextDeal();
    void droppedFolderIsChosen();

private:
    // A folder of count photos, each one colour, named after it.
    QString makeFolder(const QString &name, int count);
    void choose(const QString &folder);
    void createForm();
    // The form has face names only while it shows the player's photos; with the built-in pictures
    // the list is empty.
    bool ownFaces() const { return !m_form->faceNames().isEmpty(); }
    template<typename T>
    T *child(const char *name) const
    {
        // The name must be that of an object of type T somewhere under the form, since callers use
        // the result without a check.
        T *found = m_form->findChild<T *>(QLatin1String(name));
        Q_ASSERT(found);
        return found;
    }
    Platform::Timer *gameTimer() const { return child<Platform::Timer>("GameTimer"); }
    QList<ImageControl *> cards() const;
    // Each test photo is a single colour, so one pixel is enough to tell which photo a card shows.
    // The picture has to be more than 150 pixels wide and high.
    QRgb faceColour(ImageControl *card) const { return card->picture().toImage().pixel(150, 150); }
    static QString nameOf(QObject *object);

    QTemporaryDir m_config;
    // Lives as long as the test object, so folders made by one test are still there in the next.
    // That is why each test uses a folder name of its own.
    QTemporaryDir m_photos;
    std::unique_ptr<FakeDialogs> m_dialogs;
    std::unique_ptr<TTwinGlimpseForm> m_form;
};

namespace {

// Goes together with Colours by index: photo i is filled with Colours[i] and named ColourNames[i].
// A new entry belongs in both lists, and makeFolder can make no more photos than they hold, which
// is eight.
const QStringList ColourNames{"rood", "groen", "blauw", "geel", "paars", "oranje", "zwart", "wit"};
const QList<QColor> Colours{Qt::red, Qt::green, Qt::blue, Qt::yellow, QColor(128, 0, 128), QColor(255, 165, 0),
                            Qt::black, Qt::white};

} // namespace

void tst_OwnPhotos::initTestCase()
{
    QVERIFY(m_config.isValid());
    QVERIFY(m_photos.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
}

void tst_OwnPhotos::init()
{
    // The form takes up a kept folder when it is created, so the settings must go first, or a
    // choice made by an earlier test would come back here.
    QFile::remove(PhotoChoice::settingsPath());
    m_dialogs = std::make_unique<FakeDialogs>();
    createForm();
}

void tst_OwnPhotos::cleanup()
{
    // The form goes before the dialogs, so the fake is still there for as long as the window
    // exists.
    m_form.reset();
    m_dialogs.reset();
}

void tst_OwnPhotos::createForm()
{
    // The old window is gone before the new one is built, as with a real restart; make_unique
    // alone would have both alive for a moment. The fake dialogs stay, so their messages add up
    // over restarts within a test.
    m_form.reset();
    m_form = std::make_unique<TTwinGlimpseForm>();
}

QString tst_OwnPhotos::makeFolder(const QString &name, int count)
{
    const QString folder = m_photos.filePath(name);
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        // The photos differ in width as well as in colour: 400, 401, 402 and so on.
        QImage image(400 + i, 300, QImage::Format_RGB32);
        image.fill(Colours.at(i));
        image.save(folder + u'/' + ColourNames.at(i) + QStringLiteral(".png"));
    }
    return folder;
}

QList<ImageControl *> tst_OwnPhotos::cards() const
{
    QList<ImageControl *> cards;
    // In order of card number, so that the index in the list is the number in the object name.
    for (int i = 0; i < GameRules::CardCount; ++i)
        cards << child<ImageControl>(qPrintable(QStringLiteral("Card%1").arg(i)));
    return cards;
}

void tst_OwnPhotos::choose(const QString &folder)
{
    // The answer is put ready before the action is triggered, because the trigger is what makes
    // the window ask for a folder.
    m_dialogs->folders << folder;
    child<QAction>("PhotosMenuItem")->trigger();
}

QString tst_OwnPhotos::nameOf(QObject *object)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(object);
    // Without an accessible interface the name is empty, so the checks on its ending fail instead
    // of following a null pointer.
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

void tst_OwnPhotos::playsLevelsWithOwnPhotos()
{
    // Eight photos for six pictures, so a deal has to pick from them and any six of the eight
    // names are right.
    const QString folder = makeFolder(QStringLiteral("vakantie"), 8);
    choose(folder);
    // value(0) gives an empty string if no folder was asked for, so the check fails in an orderly
    // way.
    QVERIFY(m_dialogs->folderCaptions.value(0).startsWith(QStringLiteral("Kies een map met foto's|")));
    QVERIFY(child<QAction>("PhotosMenuItem")->isChecked());
    QVERIFY(!child<QAction>("BuiltInPhotosMenuItem")->isChecked());
    // A board at rest shows the chosen photos at once.
    QTRY_VERIFY_WITH_TIMEOUT(ownFaces(), 30000);
    QVERIFY(!m_form->game().dealWaiting());

    // Only level 1 is started from the menu. Level 2 follows from playing out the first deal at
    // the end of the first pass, so the second pass finds it already waiting for its photos.
    for (int level : {1, 2}) {
        if (level == 1)
            m_form->HandleNewGame(child<QAction>("Level01MenuItem"));
        // No clock while the photos are prepared, and the status bar says why.
        QVERIFY(!gameTimer()->enabled());
        QVERIFY(m_form->game().dealWaiting());
        QVERIFY(!child<Platform::StatusBar>("StatusBar")->message().isEmpty());
        // The clock starting is the sign that the photos are ready and the preview has begun.
        QTRY_VERIFY_WITH_TIMEOUT(gameTimer()->enabled(), 30000);
        QVERIFY(child<Platform::StatusBar>("StatusBar")->message().isEmpty());
        QCOMPARE(m_form->game().state().Level, level);

        // Six different photos, two cards each, face up, named by their files.
        QSet<QRgb> faces;
        for (ImageControl *card : cards()) {
            // Equal cache keys mean that the card shares the very pixmap the form holds for its
            // tag, not merely one that looks the same.
            QCOMPARE(card->picture().cacheKey(), m_form->face(card->tag()).cacheKey());
            faces.insert(faceColour(card));
            const QString name = m_form->faceNames().at(card->tag());
            QVERIFY2(ColourNames.contains(name), qPrintable(name));
            QVERIFY2(nameOf(card).endsWith(QStringLiteral("open, ") + name), qPrintable(nameOf(card)));
        }
        // The set drops repeated colours, so twelve cards leave six entries only if six different
        // photos were dealt.
        QCOMPARE(faces.size(), 6);

        // Play the deal out: the next level waits for its photos too.
        m_form->game().HandleGameTimer();
        // A closed card says only that it is closed; if its name still told the photo, a screen
        // reader would give the game away.
        QVERIFY(nameOf(cards().first()).endsWith(QStringLiteral("dicht")));
        if (level == 2)
            break;
        for (int tag = 0; tag < GameRules::PictureCount; ++tag) {
            QList<ImageControl *> pair;
            // The shuffle decides where a picture lies, so partners are found by tag. Right pairs
            // need no turn back, and the clicks can follow each other directly.
            for (ImageControl *card : cards()) {
                if (card->tag() == tag)
                    pair << card;
            }
            QTest::mouseClick(pair.at(0), Qt::LeftButton);
            QTest::mouseClick(pair.at(1), Qt::LeftButton);
        }
        QCOMPARE(m_dialogs->messages, QStringList{GameRules::levelMessage(2)});
    }
    QVERIFY(m_dialogs->errors.isEmpty());
}

void tst_OwnPhotos::badFolderGivesOneMessageAndBuiltInGame_data()
{
    QTest::addColumn<int>("photos"); // -1: the folder is gone
    QTest::addColumn<QString>("says");
    QTest::newRow("three photos") << 3 << "te weinig bruikbare foto's: 3";
    QTest::newRow("gone") << -1 << "niet (meer) te vinden";
}

void tst_OwnPhotos::badFolderGivesOneMessageAndBuiltInGame()
{
    QFETCH(int, photos);
    QFETCH(QString, says);
    // No test makes a folder called "weg", so its path stands for one that has gone.
    const QString folder = photos >= 0 ? makeFolder(QStringLiteral("weinig"), photos) : m_photos.filePath("weg");
    choose(folder);
    // The folder is examined while the event loop runs, so the message comes some time after the
    // choice.
    QTRY_COMPARE_WITH_TIMEOUT(m_dialogs->messages.size(), 1, 30000);
    const QString message = m_dialogs->messages.first();
    QVERIFY2(message.contains(QDir::toNativeSeparators(folder)), qPrintable(message));
    QVERIFY2(message.contains(says), qPrintable(message));
    QVERIFY(!ownFaces());
    QVERIFY(child<QAction>("BuiltInPhotosMenuItem")->isChecked());
    QVERIFY(!child<QAction>("PhotosMenuItem")->isChecked());
    // A folder just chosen that fails is not kept for the next start.
    QVERIFY(QSettings(PhotoChoice::settingsPath(), QSettings::IniFormat).value("Photos/Paths").isNull());

    // The game goes on with the built-in pictures, and without another message.
    m_form->HandleNewGame(child<QAction>("Level01MenuItem"));
    // The built-in pictures need no preparation, so here the clock runs at once, unlike in a game
    // with own photos.
    QVERIFY(gameTimer()->enabled());
    QCOMPARE(m_dialogs->messages.size(), 1);
}

void tst_OwnPhotos::choiceIsKeptForTheNextStart()
{
    const QString folder = makeFolder(QStringLiteral("bewaard"), 6);
    choose(folder);
    QTRY_VERIFY_WITH_TIMEOUT(ownFaces(), 30000);
    // Kept in a file of its own, beside the Top 10's.
    QCOMPARE(QSettings(PhotoChoice::settingsPath(), QSettings::IniFormat).value("Photos/Paths").toStringList(),
             QStringList{folder});

    // Stands for a new start of the program. No folder is chosen this time, so the photos can only
    // come from the settings file.
    createForm();
    QVERIFY(child<QAction>("PhotosMenuItem")->isChecked());
    QTRY_VERIFY_WITH_TIMEOUT(ownFaces(), 30000);

    // Gone by the next start (a stick pulled out): one message, the built-in pictures.
    QVERIFY(QDir(folder).removeRecursively());
    createForm();
    // The count covers the whole test, so it also shows that the two earlier windows gave no
    // message.
    QTRY_COMPARE_WITH_TIMEOUT(m_dialogs->messages.size(), 1, 30000);
    QVERIFY2(m_dialogs->messages.first().contains(QDir::toNativeSeparators(folder)), qPrintable(m_dialogs->messages.first()));
    QVERIFY(!ownFaces());
    QVERIFY(child<QAction>("BuiltInPhotosMenuItem")->isChecked());
    // Kept still: the stick may be back next time.
    QCOMPARE(QSettings(PhotoChoice::settingsPath(), QSettings::IniFormat).value("Photos/Paths").toStringList(),
             QStringList{folder});
}

void tst_OwnPhotos::builtInAgainAtTheNextDeal()
{
    QList<qint64> builtIn;
    // The cache keys are taken before a folder is chosen, while the form still has its built-in
    // faces, to recognise these same pixmaps later.
    for (int photo = 0; photo < GameRules::PictureCount; ++photo)
        builtIn << m_form->face(photo).cacheKey();
    choose(makeFolder(QStringLiteral("terug"), 6));
    QTRY_VERIFY_WITH_TIMEOUT(ownFaces(), 30000);
    m_form->HandleNewGame(child<QAction>("Level00MenuItem"));
    QTRY_VERIFY_WITH_TIMEOUT(gameTimer()->enabled(), 30000);

    // During a deal its faces stay; the next deal has the built-in ones.
    child<QAction>("BuiltInPhotosMenuItem")->trigger();
    // The menu changes at once, though the faces on the board do not: it shows the choice for the
    // next deal.
    QVERIFY(child<QAction>("BuiltInPhotosMenuItem")->isChecked());
    QVERIFY(ownFaces());
    m_form->HandleNewGame(child<QAction>("Level01MenuItem"));
    QVERIFY(gameTimer()->enabled());
    QVERIFY(!ownFaces());
    for (ImageControl *card : cards())
        QCOMPARE(card->picture().cacheKey(), builtIn.at(card->tag()));
    QVERIFY(m_dialogs->shown().isEmpty());
}

void tst_OwnPhotos::droppedFolderIsChosen()
{
    const QString folder = makeFolder(QStringLiteral("gesleept"), 6);
    QMimeData data;
    // Of the three only the folder is kept: the text file does not exist and the last address is
    // not a local file.
    data.setUrls({QUrl::fromLocalFile(folder), QUrl::fromLocalFile(m_photos.filePath("niets.txt")),
                  QUrl(QStringLiteral("https://example.com/foto.jpg"))});
    QCOMPARE(PhotoChoice::droppedPaths(&data), QStringList{folder});

    // As a drag brings it: the window takes the drag, then its drop.
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_form.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_form.get(), &drop);
    QVERIFY(drop.isAccepted());
    // From here on a drop has the same effect as a choice in the dialog: the menu is checked and
    // the photos are loaded.
    QVERIFY(child<QAction>("PhotosMenuItem")->isChecked());
    QTRY_VERIFY_WITH_TIMEOUT(ownFaces(), 30000);
}

QTEST_MAIN(tst_OwnPhotos)
#include "tst_ownphotos.moc"
