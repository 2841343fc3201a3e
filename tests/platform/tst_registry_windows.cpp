// SPDX-License-Identifier: MIT
// What only the registry's backend does: its commit through a journal, a
// key that refuses writes, the mutex the saves share, Win32 errors the store
// has no reason for.
#include "platform/core/exception.h"
#include "platform/system/registry.h"
#include "storebackend.h"
#include "regacl_windows.h"
#include "regtestutil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <windows.h>

using Platform::Registry;
using namespace StoreTest;

namespace {

const Value Other = text(QStringLiteral("Other"), QStringLiteral("kept"));

enum class Table { Old, New, Mixed };

// The thirty values as the probe writes them, or the default table's.
Values table(bool probe)
{
    Values values;
    for (int rank = 1; rank <= 10; ++rank) {
        values << dword(QStringLiteral("%1.1").arg(rank), probe ? 1000 + rank : 110 - 10 * rank)
               << text(QStringLiteral("%1.2").arg(rank), probe ? QStringLiteral("New") : QStringLiteral("..."))
               << dword(QStringLiteral("%1.3").arg(rank), probe ? 7 : 1);
    }
    return values;
}

// Which table the accessor reads now, as the game would at its next start.
Table readTable(const Registry::WriteHook &beforeWrite = {})
{
    Registry registry(beforeWrite);
    if (!registry.OpenKey(TgKey, false))
        return Table::Mixed;
    bool old = true;
    bool fresh = true;
    try {
        const Values olds = table(false);
        const Values news = table(true);
        for (qsizetype i = 0; i < olds.size(); ++i) {
            const QString name = olds[i].name;
            const bool isText = std::holds_alternative<QString>(olds[i].data);
            const QString read = isText ? registry.ReadString(name) : QString::number(registry.ReadInteger(name));
            const auto textOf = [&](const Value &v) {
                return isText ? std::get<QString>(v.data) : QString::number(std::get<std::int32_t>(v.data));
            };
            old = old && read == textOf(olds[i]);
            fresh = fresh && read == textOf(news[i]);
        }
    } catch (const ERegistryException &) {
        return Table::Mixed;
    }
    return old ? Table::Old : fresh ? Table::New : Table::Mixed;
}

bool journalLeft()
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Corvane\\TwinGlimpse.journal", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

void writeTable(Registry &registry, const Values &values)
{
    for (const Value &value : values) {
        if (const auto *text = std::get_if<QString>(&value.data))
            registry.WriteString(value.name, *text);
        else
            registry.WriteInteger(value.name, std::get<std::int32_t>(value.data));
    }
}

const QString KeyPath = QStringLiteral("Software\\Corvane\\TwinGlimpse");
const Registry::WriteHook RefuseAll = [](int) { return int(ERROR_ACCESS_DENIED); };

QString probe()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/registry_probe.exe");
}

// Runs the probe to its end; its exit code, or -1 with the reason in why.
// Wine on a loaded machine now and then fails to create a process at all:
// such a start is tried again, since it says nothing of the store.
int runProbe(const QStringList &arguments, QString *why)
{
    for (int attempt = 1;; ++attempt) {
        QProcess process;
        process.start(probe(), arguments);
        if (!process.waitForStarted(30000)) {
            *why = QStringLiteral("the probe did not start: %1").arg(process.errorString());
            if (process.error() == QProcess::FailedToStart && attempt < 3)
                continue;
            return -1;
        }
        if (!process.waitForFinished(60000)) {
            *why = QStringLiteral("the probe did not end: %1").arg(process.errorString());
            process.kill();
            process.waitForFinished(5000);
            return -1;
        }
        if (process.exitStatus() != QProcess::NormalExit) {
            *why = QStringLiteral("the probe crashed");
            return -1;
        }
        return process.exitCode();
    }
}

} // namespace

class tst_RegistryWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void placeAndLockAreTheUsers();
    void killedSaveLeavesTheOldOrTheNewTable();
    void refusalAfterTheCommitIsDoneAtTheNextOpen_data();
    void refusalAfterTheCommitIsDoneAtTheNextOpen();
    void keyThatDeniesWritesReadsAsItsJournal();
    void waitsForASaveOfAnotherCopy_data();
    void waitsForASaveOfAnotherCopy();
    void lockHeldOnHoldsNothingUp();
    void errorWithoutAReasonKeepsTheSystemsText();

private:
    std::unique_ptr<StoreBackend> m_store;
};

void tst_RegistryWindows::init()
{
    m_store = std::make_unique<StoreBackend>();
}

void tst_RegistryWindows::cleanup()
{
    m_store.reset();
}

void tst_RegistryWindows::placeAndLockAreTheUsers()
{
    QCOMPARE(Registry::fileName(), QStringLiteral("HKEY_CURRENT_USER\\Software\\Corvane\\TwinGlimpse"));
    QVERIFY(!Registry::storeIsFile());
    // The session's, and this user's alone.
    QVERIFY2(Registry::lockName().startsWith(QStringLiteral("Local\\")) && Registry::lockName().contains(QStringLiteral(".S-1-")),
             qPrintable(Registry::lockName()));
}

// The probe kills itself before each write of its save in turn, and after
// the last: the game's next start reads the old table or the new one, never
// a mix, and the save after it stores the new one. Values of others stay.
void tst_RegistryWindows::killedSaveLeavesTheOldOrTheNewTable()
{
    int olds = 0;
    int news = 0;
    int killAt = 1;
    for (;; ++killAt) {
        QVERIFY2(killAt < 500, "the probe's save never ended");
        m_store->plant(table(false) + Values{Other});
        QString why;
        const int saved = runProbe({QStringLiteral("save"), QString::number(killAt)}, &why);
        QVERIFY2(saved >= 0, qPrintable(why));
        const bool killed = saved == 3;
        QVERIFY2(killed || saved == 0, qPrintable(QString::number(saved)));

        const Table found = readTable();
        QVERIFY2(found != Table::Mixed, qPrintable(QStringLiteral("a mix after a kill before write %1").arg(killAt)));
        (found == Table::Old ? olds : news) += 1;
        QVERIFY2(!journalLeft(), qPrintable(QStringLiteral("a journal after a kill before write %1").arg(killAt)));
        QVERIFY(m_store->stored().value_or(Values()).contains(Other));
        if (!killed)
            break;

        const int again = runProbe({QStringLiteral("save"), QStringLiteral("0")}, &why);
        QVERIFY2(again >= 0, qPrintable(why));
        QCOMPARE(again, 0);
        QCOMPARE(readTable(), Table::New);
    }
    // The journal, its count, the values, the journal's end.
    QVERIFY2(killAt > 2 * 30 + 2, qPrintable(QString::number(killAt)));
    QVERIFY(olds > 30 && news > 30);
    qInfo("%d kill points: %d left the old table, %d the new one", killAt, olds, news);
}

void tst_RegistryWindows::refusalAfterTheCommitIsDoneAtTheNextOpen_data()
{
    QTest::addColumn<bool>("forGood");
    QTest::newRow("refused once") << false;
    QTest::newRow("refused for good") << true;
}

// Once the journal is complete the save is done: what the registry refuses
// after that is applied at the next OpenKey that it allows. Until then the
// key reads as the key with the journal on top, never as unreadable, and a
// save that can be neither applied nor journalled fails and changes nothing.
void tst_RegistryWindows::refusalAfterTheCommitIsDoneAtTheNextOpen()
{
    QFETCH(bool, forGood);
    m_store->plant(table(false));
    // The journal's key, its thirty records and its count come first.
    const int journalled = 1 + 30 + 1;
    Registry registry([&](int write) { return write > journalled ? int(ERROR_ACCESS_DENIED) : 0; });
    QVERIFY(registry.OpenKey(TgKey, false));
    writeTable(registry, table(true));
    registry.CloseKey();
    QCOMPARE(registry.storeError(), 0);
    QCOMPARE(m_store->stored(), keyWith(table(false)));
    QVERIFY(journalLeft());
    if (forGood) {
        QCOMPARE(readTable(RefuseAll), Table::New);
        QVERIFY(journalLeft());
        QCOMPARE(m_store->stored(), keyWith(table(false)));

        Registry refused(RefuseAll);
        QVERIFY(refused.OpenKey(TgKey, true));
        QCOMPARE(refused.damage(), Registry::Damage::None);
        QCOMPARE(refused.ReadInteger(QStringLiteral("1.1")), 1001);
        refused.WriteInteger(QStringLiteral("1.1"), 5);
        QVERIFY_THROWS_EXCEPTION(ERegistryException, refused.CloseKey());
        QCOMPARE(refused.storeError(), EACCES);
        QCOMPARE(readTable(RefuseAll), Table::New);
    }
    QCOMPARE(readTable(), Table::New);
    QVERIFY(!journalLeft());
    QCOMPARE(m_store->stored(), keyWith(table(true)));
}

// A key whose ACL denies writes, as a policy or an administrator makes it:
// each save goes into the journal on top of the last, the key reads as the
// last of them, and once writes are allowed again the next open applies
// them all.
void tst_RegistryWindows::keyThatDeniesWritesReadsAsItsJournal()
{
    m_store->plant(table(false) + Values{Other});
    DeniedWrites denied;
    QVERIFY(denied.deny(KeyPath));
    {
        // The ACL holds.
        HKEY key = nullptr;
        QCOMPARE(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Corvane\\TwinGlimpse", 0, KEY_SET_VALUE, &key),
                 LONG(ERROR_ACCESS_DENIED));
    }
    Registry first;
    QVERIFY(first.OpenKey(TgKey, false));
    writeTable(first, table(true));
    first.CloseKey();
    QCOMPARE(first.storeError(), 0);
    QCOMPARE(m_store->stored(), keyWith(table(false) + Values{Other}));
    QCOMPARE(readTable(), Table::New);

    Registry second;
    QVERIFY(second.OpenKey(TgKey, true));
    QCOMPARE(second.ReadInteger(QStringLiteral("1.1")), 1001);
    second.WriteInteger(QStringLiteral("1.1"), 5);
    second.CloseKey();
    QCOMPARE(second.storeError(), 0);
    Registry reader;
    QVERIFY(reader.OpenKey(TgKey, false));
    QCOMPARE(reader.ReadInteger(QStringLiteral("1.1")), 5);
    QCOMPARE(reader.ReadInteger(QStringLiteral("2.1")), 1002);
    QCOMPARE(reader.ReadString(QStringLiteral("Other")), QStringLiteral("kept"));
    QVERIFY(journalLeft());

    denied.allow();
    Values expected = table(true) + Values{Other};
    expected.first() = dword(QStringLiteral("1.1"), 5);
    Registry opened;
    QVERIFY(opened.OpenKey(TgKey, false));
    QVERIFY(!journalLeft());
    QCOMPARE(m_store->stored(), keyWith(expected));
}

void tst_RegistryWindows::waitsForASaveOfAnotherCopy_data()
{
    QTest::addColumn<bool>("killed");
    QTest::newRow("a save that takes a moment") << false;
    // Its mutex is abandoned, not gone: another process still has it open.
    QTest::newRow("a copy killed in its save") << true;
}

void tst_RegistryWindows::waitsForASaveOfAnotherCopy()
{
    QFETCH(bool, killed);
    m_store->plant(table(false));
    QTemporaryDir folder;
    const QString held = folder.filePath(QStringLiteral("held"));
    QProcess holder;
    holder.start(probe(), {QStringLiteral("hold"), held, QString::number(killed ? 600000 : 300)});
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(held), 20000);
    HANDLE elsewhere = nullptr;
    if (killed) {
        elsewhere = CreateMutexW(nullptr, FALSE, reinterpret_cast<const wchar_t *>(Registry::lockName().utf16()));
        QVERIFY(elsewhere);
        holder.kill();
        QVERIFY(holder.waitForFinished(10000));
    }

    Registry registry;
    QVERIFY(registry.OpenKey(TgKey, true));
    QVERIFY(killed || QFile::exists(held + QStringLiteral(".released")));
    registry.WriteInteger(QStringLiteral("1.1"), 5);
    registry.CloseKey();
    if (elsewhere)
        CloseHandle(elsewhere);
    QCOMPARE(registry.storeError(), 0);
    Values expected = table(false);
    expected.first() = dword(QStringLiteral("1.1"), 5);
    QCOMPARE(m_store->stored(), keyWith(expected));
    if (!killed) {
        QVERIFY(holder.waitForFinished(20000));
        QCOMPARE(holder.exitCode(), 0);
    }
}

// A copy that holds the mutex on (it hangs, or is stopped) holds up neither
// the reads nor the save for more than the one wait: the table reads as
// stored, and the save says that the lock stays taken.
void tst_RegistryWindows::lockHeldOnHoldsNothingUp()
{
    m_store->plant(table(true));
    QTemporaryDir folder;
    const QString held = folder.filePath(QStringLiteral("held"));
    QProcess holder;
    holder.start(probe(), {QStringLiteral("hold"), held, QStringLiteral("600000")});
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(held), 20000);

    QElapsedTimer waited;
    waited.start();
    QCOMPARE(readTable(), Table::New);
    Registry registry;
    QVERIFY(registry.OpenKey(TgKey, true));
    QCOMPARE(registry.damage(), Registry::Damage::None);
    QCOMPARE(registry.ReadInteger(QStringLiteral("1.1")), 1001);
    registry.WriteInteger(QStringLiteral("1.1"), 5);
    QVERIFY_THROWS_EXCEPTION(ERegistryException, registry.CloseKey());
    QCOMPARE(registry.storeError(), EWOULDBLOCK);
    qInfo("a read and a save beside a held lock took %lld ms", qlonglong(waited.elapsed()));
    QCOMPARE(m_store->stored(), keyWith(table(true)));
    holder.kill();
    QVERIFY(holder.waitForFinished(10000));
}

void tst_RegistryWindows::errorWithoutAReasonKeepsTheSystemsText()
{
    Registry registry([](int) { return int(ERROR_INVALID_FUNCTION); });
    QVERIFY(registry.OpenKey(TgKey, true));
    registry.WriteInteger(QStringLiteral("1.1"), 5);
    QVERIFY_THROWS_EXCEPTION(ERegistryException, registry.CloseKey());
    QCOMPARE(registry.storeError(), -int(ERROR_INVALID_FUNCTION));
    const QString text = Registry::errorText(registry.storeError());
    QVERIFY2(!text.isEmpty() && text != u"?", qPrintable(text));
    QCOMPARE(m_store->stored(), NoKey);
}

QTEST_GUILESS_MAIN(tst_RegistryWindows)
#include "tst_registry_windows.moc"
