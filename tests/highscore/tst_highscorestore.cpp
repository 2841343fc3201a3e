// SPDX-License-Identifier: MIT
// The Top 10's load and save against the store of the system they are built
// for: the export file on POSIX, the real registry on Windows.
#include "platform/core/exception.h"
#include "fakedialogs.h"
#include "highscore/highscorestore.h"
#include "highscore/scoreentry.h"
#include "highscore/topten.h"
#include "highscore/toptenmodel.h"
#include "platform/system/registry.h"
#include "storebackend.h"
#include "toptentable.h"

#include <QTest>

#include <cerrno>

using Platform::Registry;
using namespace StoreTest;
using namespace TopTen;

namespace {

template<typename F>
QString errorOf(F f)
{
    try {
        f();
    } catch (const Exception &e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

Values tableValues(const Table &table)
{
    Values values;
    for (int rank = 1; rank <= Ranks; ++rank) {
        const Row &row = table[rank - 1];
        values << dword(valueName(rank, PointsColumn), row.points.toInt()) << text(valueName(rank, NameColumn), row.name)
               << dword(valueName(rank, LevelColumn), row.level.toInt());
    }
    return values;
}

// Every cell differs from the default table's: points 101 down to 11, the
// name "Ann", level 2.
Table playedRows()
{
    Table rows;
    for (int rank = 1; rank <= Ranks; ++rank)
        rows << Row{QString::number(111 - 10 * rank), QStringLiteral("Ann"), QStringLiteral("2")};
    return rows;
}

// The values with some replaced (by name), left out (a value without a
// name) or added (a name not among them).
Values valuesWith(Values values, const Values &changes)
{
    for (const Value &change : changes) {
        bool found = false;
        for (qsizetype i = 0; i < values.size(); ++i) {
            if (values[i].name != change.name)
                continue;
            found = true;
            if (std::holds_alternative<Platform::RegFormat::Binary>(change.data)
                && std::get<Platform::RegFormat::Binary>(change.data).type == 0xdead)
                values.removeAt(i);
            else
                values[i] = change;
            break;
        }
        if (!found)
            values << change;
    }
    return values;
}

Value removed(const QString &name)
{
    return typed(name, 0xdead, QByteArray());
}

QString keptAs(const QString &aside)
{
    return Registry::storeIsFile() ? QStringLiteral("\nHet oude bestand is bewaard als %1.").arg(aside)
                                   : QStringLiteral("\nDe oude waarden zijn bewaard onder %1.").arg(aside);
}

const Value Other = text(QStringLiteral("Volume"), QStringLiteral("3"));

} // namespace

class tst_HighScoreStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void firstRunWritesTheDefaults();
    void storedTableLoadsAsItIsAndSavesBack_data();
    void storedTableLoadsAsItIsAndSavesBack();
    void unreadableTableIsKeptAsideAndSaved_data();
    void unreadableTableIsKeptAsideAndSaved();
    void tableBrokenDuringTheRunIsKeptAsideAtExit();
    void saveStopsAtACellThatIsNoNumber();
    void keepsTheRowsOfACopyThatSavedMeanwhile();
    void namesRoundTrip_data();
    void namesRoundTrip();

private:
    std::unique_ptr<StoreBackend> m_store;
};

void tst_HighScoreStore::init()
{
    m_store = std::make_unique<StoreBackend>();
}

void tst_HighScoreStore::cleanup()
{
    m_store.reset();
}

void tst_HighScoreStore::firstRunWritesTheDefaults()
{
    TopTenModel topTen;
    HighScoreStore().load(topTen);
    QCOMPARE(m_store->stored(), keyWith(tableValues(defaultTable())));
    QCOMPARE(topTen.table(), defaultTable());
}

void tst_HighScoreStore::storedTableLoadsAsItIsAndSavesBack_data()
{
    QTest::addColumn<Values>("stored");
    QTest::addColumn<Table>("rows"); // as loaded

    Table rows = defaultTable();
    rows[2].name.clear();
    QTest::newRow("missing name") << valuesWith(tableValues(defaultTable()), {removed(QStringLiteral("3.2"))}) << rows;

    // Blanks, a dword of all ones, an order that is not by points, values of
    // others.
    rows = defaultTable();
    rows[0] = Row{"-1", "  Piet \t", "1"};
    rows[1].points = QStringLiteral("5");
    rows[2].points = QStringLiteral("100");
    QTest::newRow("foreign values") << valuesWith(tableValues(rows), {typed(QStringLiteral("Blob"), 3, "\x01\x02"),
                                                                      typed(QStringLiteral("Pad"), 2, QByteArray("%\0\0\0", 4)), Other})
                                    << rows;
}

// A present key is never written at the load; the save writes the table
// back, keeps what others stored, and the next load reads it as saved.
void tst_HighScoreStore::storedTableLoadsAsItIsAndSavesBack()
{
    QFETCH(Values, stored);
    QFETCH(Table, rows);
    m_store->plant(stored);

    TopTenModel topTen;
    HighScoreStore store;
    store.load(topTen);
    QCOMPARE(topTen.table(), rows);
    QCOMPARE(m_store->stored(), keyWith(stored));

    topTen.setCell(NameColumn, 4, QStringLiteral("Anna"));
    store.save(topTen);
    QCOMPARE(m_store->stored(), keyWith(valuesWith(stored, {text(QStringLiteral("5.2"), QStringLiteral("Anna")),
                                                            text(QStringLiteral("3.2"), topTen.cell(NameColumn, 2))})));
    TopTenModel next;
    HighScoreStore().load(next);
    QCOMPARE(next.table(), topTen.table());
}

void tst_HighScoreStore::unreadableTableIsKeptAsideAndSaved_data()
{
    QTest::addColumn<Values>("stored");
    QTest::addColumn<QString>("error"); // the first line of the message
    QTest::addColumn<int>("filled");    // cells filled before the error

    const Values played = tableValues(playedRows());
    QTest::newRow("empty key") << Values() << "Failed to get data for '1.1'" << 0;
    QTest::newRow("text for points") << valuesWith(played, {text(QStringLiteral("1.1"), QStringLiteral("100"))})
                                     << "Invalid data type for '1.1'" << 0;
    QTest::newRow("text that is no number") << valuesWith(played, {text(QStringLiteral("2.3"), QStringLiteral("twee"))})
                                            << "Invalid data type for '2.3'" << 21;
    QTest::newRow("missing level") << valuesWith(played, {removed(QStringLiteral("6.3"))}) << "Failed to get data for '6.3'" << 25;
    QTest::newRow("dword for a name") << valuesWith(played, {dword(QStringLiteral("4.2"), 1)}) << "Invalid data type for '4.2'" << 13;
    QTest::newRow("binary for points") << valuesWith(played, {typed(QStringLiteral("10.1"), 3, QByteArray("\x0a\0\0\0\0", 5))})
                                       << "Invalid data type for '10.1'" << 9;
    Values cut = played;
    cut.resize(6 * 3);
    QTest::newRow("ranks 7 to 10 missing") << cut << "Failed to get data for '7.1'" << 6;
    // Values of others are kept with the rest.
    QTest::newRow("with values of others") << valuesWith(played, {removed(QStringLiteral("1.3")), Other})
                                           << "Failed to get data for '1.3'" << 20;
    // No Top 10 is that large: the file is not read at all, the registry's
    // value not got.
    const Values huge = valuesWith(played, {text(QStringLiteral("3.2"), QString(Registry::MaxFileSize, u'x'))});
    if (Registry::storeIsFile()) {
        QTest::newRow("a 1 MiB name") << huge << "De Top 10 in <store> kon niet worden gelezen: het bestand is te groot voor een Top 10." << 0;
    } else {
        QTest::newRow("a 1 MiB name") << huge << "Failed to get data for '3.2'" << 12;
    }
}

// A table that fails to load is kept, never over an earlier backup; the
// player is told once, plays on, and the exit saves.
void tst_HighScoreStore::unreadableTableIsKeptAsideAndSaved()
{
    QFETCH(Values, stored);
    QFETCH(QString, error);
    QFETCH(int, filled);
    const Values earlier{text(QStringLiteral("1.1"), QStringLiteral("earlier"))};
    m_store->plantBackup(1, earlier);
    m_store->plant(stored);

    TopTenModel topTen;
    HighScoreStore store;
    QCOMPARE(errorOf([&] { store.load(topTen); }), error.replace(QStringLiteral("<store>"), Registry::fileName()) + keptAs(m_store->backupName(2)));
    QCOMPARE(m_store->backup(2), keyWith(stored));
    QCOMPARE(m_store->backup(1), keyWith(earlier));
    // The cells the load did not reach hold the default table's values, so
    // that a game's end converts them without an error.
    QCOMPARE(cellsOtherThanDefault(topTen), filled);
    FakeDialogs dialogs;
    dialogs.answers << QStringLiteral("Zoë");
    CheckScore(topTen, QStringLiteral("95"), QStringLiteral("3"));
    QCOMPARE(dialogs.inputs.size(), 1);

    QCOMPARE(errorOf([&] { store.save(topTen); }), QStringLiteral("<no error>"));
    TopTenModel next;
    QCOMPARE(errorOf([&] { HighScoreStore().load(next); }), QStringLiteral("<no error>"));
    QCOMPARE(next.table(), topTen.table());
    // The file starts again with the table alone; the registry's key keeps
    // the values of others.
    const Values saved = m_store->stored().value_or(Values());
    QCOMPARE(saved.contains(Other), stored.contains(Other) && !Registry::storeIsFile());
    QCOMPARE(m_store->backup(3), NoKey);
}

// Someone broke a value while the game ran: the save neither reads the
// table as a merge nor writes over it unseen.
void tst_HighScoreStore::tableBrokenDuringTheRunIsKeptAsideAtExit()
{
    m_store->plant(tableValues(playedRows()));
    TopTenModel topTen;
    HighScoreStore store;
    store.load(topTen);
    const Values broken = valuesWith(tableValues(playedRows()), {dword(QStringLiteral("4.2"), 1), Other});
    m_store->plant(broken);

    topTen.setCell(NameColumn, 0, QStringLiteral("Bea"));
    const QString kept = Registry::storeIsFile()
        ? QStringLiteral("Het bestand dat daar stond kon niet worden gelezen (%1) en is bewaard als %2.")
        : QStringLiteral("De waarden die daar stonden konden niet worden gelezen (%1) en zijn bewaard onder %2.");
    QCOMPARE(errorOf([&] { store.save(topTen); }),
             QStringLiteral("De Top 10 is bewaard in %1. ").arg(Registry::fileName())
                 + kept.arg(QStringLiteral("Invalid data type for '4.2'"), m_store->backupName(1)));
    QCOMPARE(m_store->backup(1), keyWith(broken));
    TopTenModel next;
    HighScoreStore().load(next);
    QCOMPARE(next.table(), topTen.table());
}

// Values written before the failing cell stay written, the rest are not.
void tst_HighScoreStore::saveStopsAtACellThatIsNoNumber()
{
    TopTenModel topTen;
    HighScoreStore store;
    store.load(topTen);
    topTen.setCell(PointsColumn, 0, QStringLiteral("500"));
    topTen.setCell(PointsColumn, 3, QStringLiteral("7x"));
    topTen.setCell(PointsColumn, 4, QStringLiteral("1"));
    QCOMPARE(errorOf([&] { store.save(topTen); }), QStringLiteral("'7x' is not a valid integer value"));
    QCOMPARE(m_store->stored(), keyWith(valuesWith(tableValues(defaultTable()), {dword(QStringLiteral("1.1"), 500)})));
}

// Two copies of the game at different paths run at once; the later exit keeps
// the rows the earlier one stored.
void tst_HighScoreStore::keepsTheRowsOfACopyThatSavedMeanwhile()
{
    TopTenModel first;
    TopTenModel second;
    HighScoreStore firstStore;
    HighScoreStore secondStore;
    firstStore.load(first);
    secondStore.load(second);
    FakeDialogs dialogs;
    dialogs.answers << QStringLiteral("Anna") << QStringLiteral("Bert") << QStringLiteral("Cees");

    CheckScore(first, QStringLiteral("95"), QStringLiteral("5"));
    firstStore.save(first);
    CheckScore(second, QStringLiteral("95"), QStringLiteral("10"));
    CheckScore(second, QStringLiteral("15"), QStringLiteral("1"));
    secondStore.save(second);

    // Bert's equal score goes below Anna's, which was stored first; Cees's 15
    // no longer makes the best ten.
    TopTenModel next;
    HighScoreStore().load(next);
    Table expected = defaultTable();
    expected.insert(1, Row{"95", "Anna", "5"});
    expected.insert(2, Row{"95", "Bert", "10"});
    expected.resize(Ranks);
    QCOMPARE(next.table(), expected);
}

void tst_HighScoreStore::namesRoundTrip_data()
{
    QTest::addColumn<QString>("name");
    // The null string stands for "unchanged", so a row that expects an empty name could not be
    // told from it by this column alone.
    QTest::addColumn<QString>("loaded"); // null: the name itself
    QTest::newRow("quotes and backslashes") << QStringLiteral("\"Jan\" \\ \\\" \\\\") << QString();
    QTest::newRow("blanks") << QStringLiteral("  ") << QString();
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("non-ASCII") << QStringLiteral("Zoë Ĳsbrand Ørjan Þóra") << QString();
    QTest::newRow("outside the BMP") << QStringLiteral("\U0001F600\U0001D11E") << QString();
    QTest::newRow("control characters") << QStringLiteral("\t\x01\x1b[0m\x7f") << QString();
    QTest::newRow("line breaks") << QStringLiteral("a\r\nb\n") << QString();
    // The explicit length keeps the null character in the string. The stored name ends at it, so
    // only "a" comes back.
    QTest::newRow("null") << QString::fromUtf16(u"a\0b", 3) << QStringLiteral("a");
    // Unless the quote and the line break are escaped, this name would end its own value and open
    // a new key.
    QTest::newRow("regedit syntax") << QStringLiteral("\"=dword:00000001\n[HKEY_CURRENT_USER]") << QString();
    // The longest name that comes back whole; the next row shows the cut to the same length.
    QTest::newRow("255 characters") << QString(255, u'ü') << QString();
    // The grid shows what the name prompt takes, no more.
    QTest::newRow("longer than the prompt takes") << QString(100000, u'x') << QString(255, u'x');
}

void tst_HighScoreStore::namesRoundTrip()
{
    QFETCH(QString, name);
    QFETCH(QString, loaded);
    {
        TopTenModel topTen;
        HighScoreStore store;
        store.load(topTen);
        topTen.setCell(NameColumn, Ranks - 1, name);
        store.save(topTen);
    }
    TopTenModel topTen;
    HighScoreStore().load(topTen);
    QCOMPARE(topTen.cell(NameColumn, Ranks - 1), loaded.isNull() ? name : loaded);
    QCOMPARE(topTen.cell(NameColumn, Ranks - 2), QStringLiteral("..."));
}

QTEST_GUILESS_MAIN(tst_HighScoreStore)
#include "tst_highscorestore.moc"
