// SPDX-License-Identifier: MIT
#include "formplay.h"

#include "platform/widgets/accessibility.h"
#include "platform/widgets/statusbar.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <functional>
#include <memory>

using Platform::ImageControl;
using namespace FormPlay;

namespace {

// What a screen reader is told: focus moves and notifications, with the
// object's id on the bus, name and description at that moment.
struct Heard
{
    QAccessible::Event type;
    QObject *object;
    QAccessible::Id id;
    QString name;
    QString description;
};
QList<Heard> g_heard;

void hear(QAccessibleEvent *event)
{
    if (event->type() != QAccessible::Focus && event->type() != QAccessible::ObjectShow
        && event->type() != QAccessible::NameChanged)
        return;
    QAccessibleInterface *iface = event->accessibleInterface();
    g_heard.append({event->type(), event->object(), iface ? QAccessible::uniqueId(iface) : 0,
                    iface ? iface->text(QAccessible::Name) : QString(),
                    iface ? iface->text(QAccessible::Description) : QString()});
}

} // namespace

// What assistive technology is told: the names of the cards, the bars and
// their values, and what a screen reader hears as the game goes on.
class tst_AccessibleNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    }
    void init()
    {
        m_play.reset();
        m_play = std::make_unique<Fixture>();
    }
    void cleanup() { m_play.reset(); }

    void cardNamesTellPlaceAndFace();
    void screenReaderHearsThePlay();

private:
    TTwinGlimpseForm &form() const { return *m_play->form; }
    Game &game() const { return m_play->form->game(); }
    QProgressBar *timeBar() const { return child<QProgressBar>(form(), "TimeProgressBar"); }
    BoardFocusFrame *focusFrame() const { return child<BoardFocusFrame>(form(), "BoardFocusFrame"); }
    int numberOf(ImageControl *card) const { return int(m_play->cards.indexOf(card)); }
    int placeOf(ImageControl *card) const { return form().board().placeOf(numberOf(card)); }
    // A picture that lives outside the main window's tree.
    static QWidget *pictureNamed(const char *name)
    {
        const QList<QWidget *> all = QApplication::allWidgets();
        const auto it = std::find_if(all.cbegin(), all.cend(), [name](QWidget *w) { return w->objectName() == QLatin1String(name); });
        return it == all.cend() ? nullptr : *it;
    }

    QTemporaryDir m_config;
    std::unique_ptr<Fixture> m_play;
};

void tst_AccessibleNames::cardNamesTellPlaceAndFace()
{
    const auto nameOf = [](QObject *object) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(object);
        return accessible ? accessible->text(QAccessible::Name) : QString();
    };
    // The names on the board, row by row from the top left.
    const auto namesByPlace = [&] {
        QStringList names;
        for (int place = 0; place < GameRules::CardCount; ++place)
            names << nameOf(cardAtPlace(form(), place));
        return names;
    };
    // Before the first game, in the order the photographs were laid out.
    QCOMPARE(namesByPlace(), (QStringList{
        "Kaart rij 1, kolom 1: open, foto 1", "Kaart rij 1, kolom 2: open, foto 2",
        "Kaart rij 1, kolom 3: open, foto 4", "Kaart rij 1, kolom 4: open, foto 5",
        "Kaart rij 2, kolom 1: open, foto 1", "Kaart rij 2, kolom 2: open, foto 3",
        "Kaart rij 2, kolom 3: open, foto 4", "Kaart rij 2, kolom 4: open, foto 6",
        "Kaart rij 3, kolom 1: open, foto 2", "Kaart rij 3, kolom 2: open, foto 3",
        "Kaart rij 3, kolom 3: open, foto 5", "Kaart rij 3, kolom 4: open, foto 6"}));
    QCOMPARE(QAccessible::queryAccessibleInterface(m_play->cards.at(5))->role(), QAccessible::Button);
    QCOMPARE(QAccessible::queryAccessibleInterface(pictureNamed("BacksideImage"))->role(), QAccessible::Graphic);
    // The hidden pictures that the cards copy are not in the window's tree,
    // and a picture nobody clicks has no press action.
    QStringList tree;
    const std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *node) {
        tree << node->object()->objectName();
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i));
    };
    walk(QAccessible::queryAccessibleInterface(&form()));
    for (const char *picture : {"BacksideImage", "Image1", "Image6"})
        QVERIFY2(!tree.contains(QLatin1String(picture)), picture);
    QVERIFY(tree.contains(QStringLiteral("Card0")));
    QVERIFY(QAccessible::queryAccessibleInterface(pictureNamed("Image1"))->actionInterface()->actionNames().isEmpty());

    // The preview of a shuffled deal: each name follows its card to its new
    // place. The deal is random; a photograph's number is its card's.
    const QStringList places{"Kaart rij 1, kolom 1", "Kaart rij 1, kolom 2", "Kaart rij 1, kolom 3",
                             "Kaart rij 1, kolom 4", "Kaart rij 2, kolom 1", "Kaart rij 2, kolom 2",
                             "Kaart rij 2, kolom 3", "Kaart rij 2, kolom 4", "Kaart rij 3, kolom 1",
                             "Kaart rij 3, kolom 2", "Kaart rij 3, kolom 3", "Kaart rij 3, kolom 4"};
    startGame(form(), 1);
    for (int place = 0; place < GameRules::CardCount; ++place) {
        const int photo = cardAtPlace(form(), place)->tag() + 1;
        QCOMPARE(nameOf(cardAtPlace(form(), place)), places.at(place) + QStringLiteral(": open, foto ") + QString::number(photo));
    }

    // In play, one card turned: the others are closed.
    game().HandleGameTimer();
    ImageControl *turned = cardsOf(form(), 4).at(1);
    game().HandleCardClick(numberOf(turned));
    for (int place = 0; place < GameRules::CardCount; ++place) {
        const bool open = cardAtPlace(form(), place) == turned;
        QCOMPARE(nameOf(cardAtPlace(form(), place)), places.at(place) + (open ? QStringLiteral(": open, foto 5") : QStringLiteral(": dicht")));
    }
    // The status bar's values read as text, each after its label.
    QStringList texts;
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(child<Platform::StatusBar>(form(), "StatusBar"));
    for (int i = 0; i < bar->childCount(); ++i)
        texts << bar->child(i)->text(QAccessible::Name);
    QCOMPARE(texts.mid(0, 6), (QStringList{"Fouten:", "0", "Punten:", "100", "Niveau:", "1"}));
    QCOMPARE(bar->role(), QAccessible::StatusBar);
    // Each value is labelled by its caption.
    for (int value : {1, 3, 5}) {
        const auto labels = bar->child(value)->relations(QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first().first->object(), bar->child(value - 1)->object());
    }

    // The time bar: its name, and the seconds it lasts at this level.
    QAccessibleInterface *time = QAccessible::queryAccessibleInterface(timeBar());
    QCOMPARE(time->role(), QAccessible::ProgressBar);
    QCOMPARE(time->text(QAccessible::Name), QStringLiteral("Tijd"));
    QCOMPARE(time->text(QAccessible::Value), QStringLiteral("nog 50 seconden"));
    QCOMPARE(time->valueInterface()->currentValue().toInt(), 100);
    runTimeDownTo(form(), 37); // 37 ticks of 500 ms
    QCOMPARE(time->text(QAccessible::Description), QStringLiteral("nog 19 seconden"));
    runTimeDownTo(form(), 2);
    QCOMPARE(time->text(QAccessible::Value), QStringLiteral("nog 1 seconde"));
}

void tst_AccessibleNames::screenReaderHearsThePlay()
{
    g_heard.clear();
    Platform::setAccessibleEventObserver(hear);
    const auto restore = qScopeGuard([] { Platform::setAccessibleEventObserver({}); });
    form().show();
    form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form()));
    const auto cardAt = [this](int place) { return cardAtPlace(form(), place); };
    const auto lastFocus = [] {
        for (auto it = g_heard.crbegin(); it != g_heard.crend(); ++it) {
            if (it->type == QAccessible::Focus)
                return *it;
        }
        return Heard{};
    };
    const auto spoken = [this](ImageControl *card, const QString &face = QStringLiteral("open")) {
        const int place = placeOf(card);
        return QStringLiteral("Kaart rij %1, kolom %2: %3, foto %4")
            .arg(Board::placeRow(place) + 1)
            .arg(Board::placeColumn(place) + 1)
            .arg(face)
            .arg(card->tag() + 1);
    };

    // After the deal: the card now under the frame, with its face.
    startGame(form(), 1);
    QTRY_COMPARE(lastFocus().name, spoken(cardAt(0)));

    // T: the time, the points, the mistakes and the level, as a notification.
    QTest::keyClick(&form(), Qt::Key_T);
    QCOMPARE(g_heard.last().type, QAccessible::ObjectShow);
    QCOMPARE(g_heard.last().name, QStringLiteral("Nog 50 seconden, 100 punten, 0 fouten, niveau 1"));

    // Each turn is heard as a focus on a new object: its face, and after the
    // second card what the pair did.
    game().HandleGameTimer();
    ImageControl *first = cardAt(0);
    ImageControl *other = cardsOf(form(), (first->tag() + 1) % GameRules::PictureCount).at(0);
    ImageControl *partner = cardsOf(form(), first->tag()).at(cardsOf(form(), first->tag()).at(0) == first ? 1 : 0);
    struct Turn
    {
        ImageControl *card;
        QString outcome;
    };
    const QList<Turn> turns{{first, {}}, {other, "geen paar, 95 punten, 1 fout"}, {first, {}}, {partner, "paar gevonden, 105 punten"}};
    QAccessible::Id previous = 0;
    for (const Turn &turn : turns) {
        if (turn.card == first && turn.outcome.isEmpty() && previous != 0) {
            game().HandleCardTimer(); // the wrong pair turns back
        }
        keyToPlace(form(), placeOf(turn.card));
        const QAccessible::Id moved = lastFocus().id;
        QTest::keyClick(&form(), Qt::Key_Space);
        const Heard heard = lastFocus();
        QCOMPARE(heard.name, spoken(turn.card, turn.outcome.startsWith("paar") ? "gevonden" : "open"));
        QCOMPARE(heard.description, turn.outcome);
        QVERIFY(heard.id != moved);
        previous = heard.id;
    }
    // Moving on forgets the outcome.
    keyToPlace(form(), placeOf(first));
    keyToPlace(form(), placeOf(partner));
    QCOMPARE(lastFocus().description, QString());

    // After the level message the frame's card of the new deal is heard.
    m_play->dialogs->onInformation = [](const QString &) { g_heard.clear(); };
    for (int tag = 0; tag < GameRules::PictureCount; ++tag) {
        if (tag == first->tag())
            continue;
        for (ImageControl *card : cardsOf(form(), tag)) {
            keyToPlace(form(), placeOf(card));
            QTest::keyClick(&form(), Qt::Key_Space);
        }
    }
    QCOMPARE(m_play->dialogs->messages, QStringList{"Je gaat nu naar niveau 2"});
    const int place = focusFrame()->place();
    QTRY_COMPARE(lastFocus().name, spoken(cardAt(place)));
    // Once read, the focus follows its card: the preview ends, all face down.
    const QAccessible::Id id = lastFocus().id;
    game().HandleGameTimer();
    QTRY_COMPARE(QAccessible::accessibleInterface(id)->text(QAccessible::Name),
                 spoken(cardAt(place)).section(QLatin1Char(':'), 0, 0) + QStringLiteral(": dicht"));
    QVERIFY(std::any_of(g_heard.cbegin(), g_heard.cend(),
                        [id](const Heard &heard) { return heard.type == QAccessible::NameChanged && heard.id == id; }));
}

QTEST_MAIN(tst_AccessibleNames)
#include "tst_accessiblenames.moc"
