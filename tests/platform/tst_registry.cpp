// SPDX-License-Identifier: MIT
// The registry accessor against the store of the system it is built for: the
// export file on POSIX, the real registry on Windows.
#include "platform/core/exception.h"
#include "platform/system/registry.h"
#include "storebackend.h"
#include "regtestutil.h"

#include <QTest>

#include <cerrno>

using Platform::Registry;
using namespace StoreTest;

namespace {


template<typename F>
QString errorOf(F f)
{
    try {
        f();
    } catch (const ERegistryException &e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

const Values OneValue{dword(QStringLiteral("1.1"), 100)};

} // namespace

class tst_Registry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void reads_data();
    void reads();
    void namesIgnoreLetterCase();
    void keysAreCreatedOnlyWhenAllowed();
    void writesNeedAnOpenKey();
    void writesAreStoredAtClose();
    void refusedWriteKeepsTheStore_data();
    void refusedWriteKeepsTheStore();
    void setAsideNeverReplaces();
    void setAsideOnlyWhatWasRead();

private:
    std::unique_ptr<StoreBackend> m_store;
};

void tst_Registry::init()
{
    m_store = std::make_unique<StoreBackend>();
}

void tst_Registry::cleanup()
{
    m_store.reset();
}

void tst_Registry::reads_data()
{
    QTest::addColumn<bool>("integer");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected"); // the value read, or the error raised

    QTest::newRow("integer") << true << "d" << "-1";
    QTest::newRow("integer missing") << true << "m" << "Failed to get data for 'm'";
    QTest::newRow("integer from text") << true << "t" << "Invalid data type for 't'";
    QTest::newRow("integer from binary") << true << "b" << "Invalid data type for 'b'";
    QTest::newRow("integer of two bytes") << true << "s" << "Invalid data type for 's'";
    QTest::newRow("text") << false << "t" << "100";
    QTest::newRow("text missing") << false << "m" << "";
    QTest::newRow("text from dword") << false << "d" << "Invalid data type for 'd'";
    QTest::newRow("text from binary") << false << "b" << "Invalid data type for 'b'";
    QTest::newRow("expandable text") << false << "e" << "%A";
    QTest::newRow("text up to its null") << false << "n" << "a";
    QTest::newRow("text without data") << false << "z" << "";
}

void tst_Registry::reads()
{
    QFETCH(bool, integer);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    m_store->plant({dword(QStringLiteral("d"), -1), text(QStringLiteral("t"), QStringLiteral("100")),
                    typed(QStringLiteral("b"), 3, QByteArray::fromHex("01020304")),
                    typed(QStringLiteral("s"), 4, QByteArray::fromHex("0102")),
                    typed(QStringLiteral("e"), 2, QByteArray::fromHex("2500410000004200")),
                    typed(QStringLiteral("n"), 1, QByteArray::fromHex("6100000062000000")),
                    typed(QStringLiteral("z"), 1, QByteArray())});
    Registry registry;
    QVERIFY(registry.OpenKey(TgKey, false));
    QString result;
    const QString error = errorOf([&] {
        result = integer ? QString::number(registry.ReadInteger(name)) : registry.ReadString(name);
    });
    QCOMPARE(error == u"<no error>" ? result : error, expected);
}

void tst_Registry::namesIgnoreLetterCase()
{
    m_store->plant({dword(QStringLiteral("Punten"), 7)});
    {
        Registry registry;
        QVERIFY(registry.OpenKey(QStringLiteral("\\SOFTWARE"), false));
        QVERIFY(registry.OpenKey(QStringLiteral("corvane\\TWINGLIMPSE"), false));
        QCOMPARE(registry.ReadInteger(QStringLiteral("PUNTEN")), 7);
        registry.WriteInteger(QStringLiteral("punten"), 8);
        QCOMPARE(registry.ReadInteger(QStringLiteral("Punten")), 8);
        registry.CloseKey();
    }
    const auto stored = m_store->stored();
    QVERIFY(stored);
    QCOMPARE(stored->size(), 1);
    QCOMPARE(stored->first().name.toLower(), QStringLiteral("punten"));
    QCOMPARE(stored->first().data, (Value{QString(), 8}.data));
}

void tst_Registry::keysAreCreatedOnlyWhenAllowed()
{
    {
        Registry registry;
        QVERIFY(!registry.OpenKey(TgKey, false));
    }
    QCOMPARE(m_store->stored(), NoKey);
    {
        Registry registry;
        QVERIFY(registry.OpenKey(TgKey, true));
        // Only once it is closed.
        QCOMPARE(m_store->stored(), NoKey);
    }
    // A key without values is kept.
    QCOMPARE(m_store->stored(), keyWith({}));
    Registry registry;
    QVERIFY(registry.OpenKey(TgKey, false));
}

void tst_Registry::writesNeedAnOpenKey()
{
    Registry registry;
    QCOMPARE(errorOf([&] { registry.WriteInteger(QStringLiteral("1.1"), 1); }), QStringLiteral("Failed to set data for '1.1'"));
    QCOMPARE(errorOf([&] { registry.WriteString(QStringLiteral("1.2"), QString()); }), QStringLiteral("Failed to set data for '1.2'"));
    QCOMPARE(errorOf([&] { registry.ReadInteger(QStringLiteral("1.1")); }), QStringLiteral("Failed to get data for '1.1'"));
    QCOMPARE(registry.ReadString(QStringLiteral("1.2")), QString());
    registry.CloseKey();
    QCOMPARE(registry.storeError(), 0);
    QCOMPARE(m_store->stored(), NoKey);
}

// Nothing reaches the store before the close; then all of it, other values
// left as they were, an empty text as a lone null.
void tst_Registry::writesAreStoredAtClose()
{
    m_store->plant({dword(QStringLiteral("1.1"), 100), text(QStringLiteral("Other"), QStringLiteral("kept"))});
    Registry registry;
    QVERIFY(registry.OpenKey(TgKey, false));
    registry.WriteInteger(QStringLiteral("1.1"), 5);
    registry.WriteString(QStringLiteral("1.2"), QString());
    registry.WriteString(QStringLiteral("1.2"), QStringLiteral("Zoë \U0001F600"));
    registry.WriteInteger(QStringLiteral("1.3"), -1);
    QCOMPARE(m_store->stored(), keyWith({dword(QStringLiteral("1.1"), 100), text(QStringLiteral("Other"), QStringLiteral("kept"))}));
    registry.CloseKey();
    QCOMPARE(registry.storeError(), 0);
    QCOMPARE(m_store->stored(), keyWith({dword(QStringLiteral("1.1"), 5), text(QStringLiteral("1.2"), QStringLiteral("Zoë \U0001F600")),
                                        dword(QStringLiteral("1.3"), -1), text(QStringLiteral("Other"), QStringLiteral("kept"))}));

    Registry again;
    QVERIFY(again.OpenKey(TgKey, false));
    again.WriteString(QStringLiteral("1.2"), QString());
    again.CloseKey();
    QCOMPARE(m_store->stored()->at(1), text(QStringLiteral("1.2"), QString()));
}

void tst_Registry::refusedWriteKeepsTheStore_data()
{
    QTest::addColumn<int>("error"); // as the store gives it
    QTest::newRow("disk full") << ENOSPC;
    QTest::newRow("no access") << EACCES;
    QTest::newRow("disk error") << EIO;
}

// The close raises for the first value written, says why, and the store
// keeps what it held.
void tst_Registry::refusedWriteKeepsTheStore()
{
    QFETCH(int, error);
    m_store->plant(OneValue);
    Registry registry([&](int) { return StoreBackend::nativeError(error); });
    QVERIFY(registry.OpenKey(TgKey, false));
    registry.WriteString(QStringLiteral("1.2"), QStringLiteral("Bea"));
    registry.WriteInteger(QStringLiteral("1.1"), 5);
    QCOMPARE(errorOf([&] { registry.CloseKey(); }), QStringLiteral("Failed to set data for '1.2'"));
    QCOMPARE(registry.storeError(), error);
    QCOMPARE(m_store->stored(), keyWith(OneValue));
    Registry next;
    QVERIFY(next.OpenKey(TgKey, false));
    QCOMPARE(next.ReadInteger(QStringLiteral("1.1")), 100);
}

// Backups are numbered on, an earlier one never replaced.
void tst_Registry::setAsideNeverReplaces()
{
    const Values earlier{text(QStringLiteral("1.1"), QStringLiteral("first"))};
    const Values damaged{text(QStringLiteral("1.1"), QStringLiteral("second")), typed(QStringLiteral("x"), 3, QByteArray(3, 'x'))};
    m_store->plantBackup(1, earlier);
    m_store->plant(damaged);
    Registry registry;
    QVERIFY(registry.OpenKey(TgKey, false));
    QCOMPARE(errorOf([&] { registry.ReadInteger(QStringLiteral("1.1")); }), QStringLiteral("Invalid data type for '1.1'"));
    int error = -1;
    QCOMPARE(registry.setAside(&error), m_store->backupName(2));
    QCOMPARE(m_store->backup(1), keyWith(earlier));
    QCOMPARE(m_store->backup(2), keyWith(damaged));
    QCOMPARE(registry.damage(), Registry::Damage::None);
    QVERIFY(registry.OpenKey(TgKey, true));
    registry.WriteInteger(QStringLiteral("1.1"), 100);
    registry.CloseKey();
    QCOMPARE(m_store->stored().value_or(Values()).first(), OneValue.first());
    QCOMPARE(m_store->backup(2), keyWith(damaged));
}

// Another copy may have stored a good table since this one read a bad one.
void tst_Registry::setAsideOnlyWhatWasRead()
{
    m_store->plant({text(QStringLiteral("1.1"), QStringLiteral("bad"))});
    Registry registry;
    QVERIFY(registry.OpenKey(TgKey, false));
    m_store->plant(OneValue);
    int error = 0;
    QCOMPARE(registry.setAside(&error), QString());
    QCOMPARE(error, Registry::Stale);
    QCOMPARE(m_store->stored(), keyWith(OneValue));
    QCOMPARE(m_store->backup(1), NoKey);

    // And nothing when there is nothing.
    StoreBackend empty;
    Registry none;
    QVERIFY(!none.OpenKey(TgKey, false));
    QCOMPARE(none.setAside(&error), QString());
    QCOMPARE(error, ENOENT);
}

QTEST_GUILESS_MAIN(tst_Registry)
#include "tst_registry.moc"
