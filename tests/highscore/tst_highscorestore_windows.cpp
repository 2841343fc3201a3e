// SPDX-License-Identifier: MIT
// The Top 10's load and save against a registry key that refuses writes for
// as long as a policy or an administrator's ACL says so: the key's real ACL,
// which Wine enforces.
#include "platform/core/exception.h"
#include "fakedialogs.h"
#include "highscore/highscorestore.h"
#include "highscore/scoreentry.h"
#include "highscore/topten.h"
#include "highscore/toptenmodel.h"
#include "platform/system/registry.h"
#include "regacl_windows.h"
#include "storebackend.h"
#include "toptentable.h"

#include <QTest>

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

const QString KeyPath = QStringLiteral("Software\\Corvane\\TwinGlimpse");
// Where its saves are journalled while it refuses them.
const QString JournalPath = QStringLiteral("Software\\Corvane\\TwinGlimpse.journal");

} // namespace

class tst_HighScoreStoreWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void gamesWhileTheKeyRefusesWritesAreKept();
    void saveThatCannotBeKeptAnywhereSaysSo();

private:
    std::unique_ptr<StoreBackend> m_store;
};

void tst_HighScoreStoreWindows::init()
{
    m_store = std::make_unique<StoreBackend>();
}

void tst_HighScoreStoreWindows::cleanup()
{
    m_store.reset();
}

// The key can be read but not written: the saves are journalled beside it,
// the starts meanwhile show the last of them without a word, and once writes
// are allowed again the key holds every game played.
void tst_HighScoreStoreWindows::gamesWhileTheKeyRefusesWritesAreKept()
{
    m_store->plant(tableValues(defaultTable()));
    DeniedWrites denied;
    QVERIFY(denied.deny(KeyPath));
    FakeDialogs dialogs;
    dialogs.answers << QStringLiteral("Zoë") << QStringLiteral("Bea");

    TopTenModel first;
    HighScoreStore firstStore;
    QCOMPARE(errorOf([&] { firstStore.load(first); }), QStringLiteral("<no error>"));
    CheckScore(first, QStringLiteral("95"), QStringLiteral("3"));
    QCOMPARE(errorOf([&] { firstStore.save(first); }), QStringLiteral("<no error>"));
    QCOMPARE(m_store->stored(), keyWith(tableValues(defaultTable())));

    TopTenModel second;
    HighScoreStore secondStore;
    QCOMPARE(errorOf([&] { secondStore.load(second); }), QStringLiteral("<no error>"));
    QCOMPARE(second.table(), first.table());
    CheckScore(second, QStringLiteral("85"), QStringLiteral("1"));
    QCOMPARE(errorOf([&] { secondStore.save(second); }), QStringLiteral("<no error>"));
    QCOMPARE(dialogs.inputs.size(), 2);

    denied.allow();
    TopTenModel after;
    QCOMPARE(errorOf([&] { HighScoreStore().load(after); }), QStringLiteral("<no error>"));
    QCOMPARE(after.table(), second.table());
    QCOMPARE(after.cell(NameColumn, 1), QStringLiteral("Zoë"));
    QCOMPARE(after.cell(NameColumn, 3), QStringLiteral("Bea"));
    QCOMPARE(m_store->stored(), keyWith(tableValues(second.table())));
    QCOMPARE(dialogs.shown(), QStringList());
}

// Once the journal refuses writes as well, a save can be kept nowhere: it
// says so, as on Linux, and the next start reads the last table kept.
void tst_HighScoreStoreWindows::saveThatCannotBeKeptAnywhereSaysSo()
{
    m_store->plant(tableValues(defaultTable()));
    DeniedWrites denied;
    QVERIFY(denied.deny(KeyPath));
    FakeDialogs dialogs;
    dialogs.answers << QStringLiteral("Zoë") << QStringLiteral("Bea");

    TopTenModel first;
    HighScoreStore firstStore;
    firstStore.load(first);
    CheckScore(first, QStringLiteral("95"), QStringLiteral("3"));
    QCOMPARE(errorOf([&] { firstStore.save(first); }), QStringLiteral("<no error>"));

    QVERIFY(denied.deny(JournalPath));
    TopTenModel second;
    HighScoreStore secondStore;
    QCOMPARE(errorOf([&] { secondStore.load(second); }), QStringLiteral("<no error>"));
    QCOMPARE(second.table(), first.table());
    CheckScore(second, QStringLiteral("85"), QStringLiteral("1"));
    QCOMPARE(errorOf([&] { secondStore.save(second); }),
             QStringLiteral("De Top 10 is niet bewaard in %1: de sleutel is alleen-lezen.").arg(Registry::fileName()));

    TopTenModel next;
    QCOMPARE(errorOf([&] { HighScoreStore().load(next); }), QStringLiteral("<no error>"));
    QCOMPARE(next.table(), first.table());
    denied.allow();
    TopTenModel after;
    HighScoreStore().load(after);
    QCOMPARE(m_store->stored(), keyWith(tableValues(first.table())));
}

QTEST_GUILESS_MAIN(tst_HighScoreStoreWindows)
#include "tst_highscorestore_windows.moc"
