// SPDX-License-Identifier: MIT
#include "platform/core/exception.h"
#include "fakedialogs.h"
#include "highscore/highscorestore.h"
#include "highscore/scoreentry.h"
#include "storetestutil.h"
#include "highscore/topten.h"
#include "highscore/toptenmodel.h"
#include "toptentable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

using namespace StoreTest;
using namespace TopTen;

namespace {

// The thirty values of the default table, rank by rank (as regedit lays out
// a table edited by hand).
const QByteArray DefaultValues = "\"1.1\"=dword:00000064\n\"1.2\"=\"...\"\n\"1.3\"=dword:00000001\n"
                                 "\"2.1\"=dword:0000005a\n\"2.2\"=\"...\"\n\"2.3\"=dword:00000001\n"
                                 "\"3.1\"=dword:00000050\n\"3.2\"=\"...\"\n\"3.3\"=dword:00000001\n"
                                 "\"4.1\"=dword:00000046\n\"4.2\"=\"...\"\n\"4.3\"=dword:00000001\n"
                                 "\"5.1\"=dword:0000003c\n\"5.2\"=\"...\"\n\"5.3\"=dword:00000001\n"
                                 "\"6.1\"=dword:00000032\n\"6.2\"=\"...\"\n\"6.3\"=dword:00000001\n"
                                 "\"7.1\"=dword:00000028\n\"7.2\"=\"...\"\n\"7.3\"=dword:00000001\n"
                                 "\"8.1\"=dword:0000001e\n\"8.2\"=\"...\"\n\"8.3\"=dword:00000001\n"
                                 "\"9.1\"=dword:00000014\n\"9.2\"=\"...\"\n\"9.3\"=dword:00000001\n"
                                 "\"10.1\"=dword:0000000a\n\"10.2\"=\"...\"\n\"10.3\"=dword:00000001\n";

// The same values in the order the store creates them: column by column.
QByteArray inColumns(const QByteArray &values)
{
    // One bucket for each column of the table. The digit two places before the equals sign picks
    // it: in "10.2"="..." the sign is at index 6, index 4 holds '2', and the line goes to
    // columns[1].
    QByteArray columns[Columns];
    for (const QByteArray &line : values.split('\n')) {
        if (!line.isEmpty())
            columns[line.at(line.indexOf('=') - 2) - '1'] += line + '\n';
    }
    // Within a bucket the lines keep the order they came in, so ranks 1 to 10 follow one another
    // in each column.
    return columns[0] + columns[1] + columns[2];
}

// A table in which every cell differs from the default table's: points 101 down
// to 11, the name "Ann", level 2.
QByteArray playedValues()
{
    // Points are written as eight lowercase hex digits: rank 1 gives 111 - 10 = 101, so
    // dword:00000065, and rank 10 gives 11, so dword:0000000b.
    QByteArray values;
    for (int rank = 1; rank <= Ranks; ++rank) {
        values += QStringLiteral("\"%1.1\"=dword:%2\n\"%1.2\"=\"Ann\"\n\"%1.3\"=dword:00000002\n")
                      .arg(rank)
                      .arg(111 - 10 * rank, 8, 16, QLatin1Char('0'))
                      .toUtf8();
    }
    return values;
}

// The same table as playedValues(), as the model holds it: cells are decimal text, not hex. A
// change to one must be made in the other, or tests that write the values and compare the rows
// fail.
Table playedRows()
{
    Table rows;
    for (int rank = 1; rank <= Ranks; ++rank)
        rows << Row{QString::number(111 - 10 * rank), QStringLiteral("Ann"), QStringLiteral("2")};
    return rows;
}

// The default values (or others) with some lines replaced (by their value
// name) or left out (empty replacement).
QByteArray valuesWith(const QList<QPair<QByteArray, QByteArray>> &changes, const QByteArray &base = DefaultValues)
{
    QByteArray values;
    for (const QByteArray &line : base.split('\n')) {
        // The base ends in a newline, so split() yields an empty last piece; passing it on would
        // put a blank line among the values.
        if (line.isEmpty())
            continue;
        QByteArray out = line + '\n';
        // The name is compared with both its quotes and the equals sign, so a change hits one
        // exact value name. A name that the base lacks changes nothing and gives no error; if a
        // name is listed twice, the later change wins.
        for (const auto &[name, replacement] : changes) {
            if (line.startsWith('"' + name + "\"="))
                out = replacement.isEmpty() ? QByteArray() : replacement + '\n';
        }
        values += out;
    }
    return values;
}

// The full text a failed save must show. The reason is a bare clause, since the full stop is added
// here.
QString notSaved(const QString &file, const QString &reason)
{
    return QStringLiteral("De Top 10 is niet bewaard in %1: %2.").arg(file, reason);
}

// The text for a load that failed. What became of the file follows it on a new line, so callers
// append keptAs() or their own sentence.
QString unreadable(const QString &file, const QString &reason)
{
    return QStringLiteral("De Top 10 in %1 kon niet worden gelezen: %2.").arg(file, reason);
}

QString keptAs(const QString &aside)
{
    return QStringLiteral("\nHet oude bestand is bewaard als %1.").arg(aside);
}

// A reason to put into unreadable() or the message of a save, hence without a capital or a full
// stop.
const QString Damaged = QStringLiteral("het bestand is beschadigd of onvolledig");

} // namespace

// Runs the store against real files in a temporary config folder. Qt Test calls init() and
// cleanup() around every row of a _data function, so each row starts with an empty folder, and a
// slot ending in _data must keep the name of the test it feeds.
class tst_HighScoreFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void firstRunWritesTheDefaults();
    void storedTableLoadsAsItIsAndSavesBack_data();
    void storedTableLoadsAsItIsAndSavesBack();
    void unreadableFileIsKeptAsideAndTheTableSaved_data();
    void unreadableFileIsKeptAsideAndTheTableSaved();
    void whatIsNoFileIsKeptAside_data();
    void whatIsNoFileIsKeptAside();
    void fileBrokenDuringTheRunIsKeptAsideAtExit();
    void unwritableStoreSaysWhyAtExit_data();
    void unwritableStoreSaysWhyAtExit();
    void linkOutOfTheFolderIsNotWrittenThrough_data();
    void linkOutOfTheFolderIsNotWrittenThrough();
    void readOnlyStoreLoads_data();
    void readOnlyStoreLoads();
    void fullDiskSaysSo();
    void reasons_data();
    void reasons();

private:
    // Owns the folder: resetting the pointer deletes it with all the files a row left in it.
    std::unique_ptr<QTemporaryDir> m_config;
    // Where the store is expected to keep its file inside m_config. It is set anew by init(), so
    // _data functions, which run before it, cannot use it.
    QString m_file;
};

void tst_HighScoreFile::init()
{
    m_config = std::make_unique<QTemporaryDir>();
    // If this fails, init() ends here and Qt Test does not run the row, so nothing is written
    // outside a valid temporary folder.
    QVERIFY(m_config->isValid());
    m_file = useConfigFolder(*m_config);
}

void tst_HighScoreFile::cleanup()
{
    m_config.reset();
}

void tst_HighScoreFile::firstRunWritesTheDefaults()
{
    // The folder is empty and save() is not called, so the bytes compared below must come from the
    // load itself.
    TopTenModel topTen;
    HighScoreStore().load(topTen);
    QCOMPARE(readAll(m_file), Header + KeyLine + inColumns(DefaultValues) + '\n');
    QCOMPARE(topTen.table(), defaultTable());
}

void tst_HighScoreFile::storedTableLoadsAsItIsAndSavesBack_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<Table>("rows"); // as loaded
    QTest::addColumn<QByteArray>("saved"); // after the fifth name became "Anna"

    // The test renames row index 4, which is rank 5, so the expected file differs from the stored
    // one in value "5.2".
    const QByteArray anna = "\"5.2\"=\"Anna\"";
    // Not in the layout the store writes, so any rewrite at the load would
    // show; the save keeps the file's order.
    Table rows = defaultTable();
    // 200 is 0xC8. The row stores it in capitals with CRLF line ends and without a closing blank
    // line; the save must turn it into lowercase c8, use plain newlines and add the blank line,
    // while the values stay rank by rank.
    rows[0].points = QStringLiteral("200");
    QTest::newRow("other layout") << QByteArray(Header + KeyLine + valuesWith({{"1.1", "\"1.1\"=dword:000000C8"}})).replace("\n", "\r\n")
                                  << rows
                                  << Header + KeyLine + valuesWith({{"1.1", "\"1.1\"=dword:000000c8"}, {"5.2", anna}}) + '\n';

    // As regedit exports it: UTF-16 with BOM, CRLF, values in the order the
    // program created them.
    QString text = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                                  "[HKEY_CURRENT_USER\\Software\\Corvane\\TwinGlimpse]\r\n");
    // First all points, 999 (0x3e7) down to 990 (0x3de), then all names, then all levels. The
    // saved file must have this same order.
    for (int rank = 1; rank <= Ranks; ++rank)
        text += QStringLiteral("\"%1.1\"=dword:%2\r\n").arg(rank).arg(1000 - rank, 8, 16, QLatin1Char('0'));
    // The emoji lies outside the basic plane: a surrogate pair in the UTF-16 file and four bytes
    // in the UTF-8 one. It shows that the conversion handles pairs, not just letters such as ë.
    for (int rank = 1; rank <= Ranks; ++rank)
        text += QStringLiteral("\"%1.2\"=\"Zoë \U0001F600 %1\"\r\n").arg(rank);
    for (int rank = 1; rank <= Ranks; ++rank)
        text += QStringLiteral("\"%1.3\"=dword:%2\r\n").arg(rank).arg(rank, 8, 16, QLatin1Char('0'));
    text += QStringLiteral("\r\n");
    // The rows still hold the table of the first case, so they are emptied before the exported one
    // is built.
    rows.clear();
    for (int rank = 1; rank <= Ranks; ++rank)
        rows << Row{QString::number(1000 - rank), QStringLiteral("Zoë \U0001F600 %1").arg(rank), QString::number(rank)};
    // The expected file is derived from the exported text: carriage returns removed, the fifth
    // name changed, and the whole encoded as UTF-8. The blank line at its end is already in the
    // text.
    QTest::newRow("regedit's UTF-16") << utf16Le(text) << rows
                                      << QString(text).remove(u'\r').replace(QStringLiteral("\"5.2\"=\"Zoë \U0001F600 5\""), QString::fromUtf8(anna)).toUtf8();
}

// A present key is never written at the load; the save writes the table back,
// keeps what others stored, and the next load reads it as saved.
void tst_HighScoreFile::storedTableLoadsAsItIsAndSavesBack()
{
    QFETCH(QByteArray, stored);
    QFETCH(Table, rows);
    QFETCH(QByteArray, saved);
    writeAll(m_file, stored);
    // Taken before the load. Comparing the bytes alone would miss a load that rewrites the file
    // with the same contents; the time of change shows that too.
    const QDateTime modified = QFileInfo(m_file).lastModified();

    TopTenModel topTen;
    HighScoreStore store;
    store.load(topTen);
    QCOMPARE(topTen.table(), rows);
    QCOMPARE(readAll(m_file), stored);
    QCOMPARE(QFileInfo(m_file).lastModified(), modified);

    topTen.setCell(NameColumn, 4, QStringLiteral("Anna"));
    store.save(topTen);
    QCOMPARE(readAll(m_file), saved);
    // A new model and a new store, so the table compared must come from the file and not from
    // anything the first pair still holds.
    TopTenModel next;
    HighScoreStore().load(next);
    QCOMPARE(next.table(), topTen.table());
}

void tst_HighScoreFile::unreadableFileIsKeptAsideAndTheTableSaved_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("error"); // the first line of the message
    QTest::addColumn<int>("filled"); // cells filled before the error

    const QByteArray played = Header + KeyLine + playedValues();
    const QString damaged = unreadable(QStringLiteral("<file>"), Damaged);
    // All thirty cells stand before the line with the unknown type, yet none may be taken over:
    // the file is refused as a whole, and filled is 0.
    QTest::newRow("unknown type") << played + "\"Later\"=qword:1\n" << damaged << 0;
    // An existing file of zero bytes counts as damaged, unlike a missing file, which is a first
    // run and gives no message.
    QTest::newRow("empty file") << QByteArray() << damaged << 0;
    QTest::newRow("header only") << Header << damaged << 0;
    // "10.3" would read as 0.
    QTest::newRow("cut inside the last value") << played.chopped(3) << damaged << 0;
}

// A file that fails to load keeps its bytes under another name, never over an
// earlier one; the player is told once, plays on, and the exit saves.
void tst_HighScoreFile::unreadableFileIsKeptAsideAndTheTableSaved()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, error);
    QFETCH(int, filled);
    writeAll(m_file, stored);
    // The first backup name is taken beforehand, so the store has to move on to .damaged-2 and
    // leave these bytes alone.
    writeAll(m_file + QStringLiteral(".damaged"), "earlier");

    TopTenModel topTen;
    HighScoreStore store;
    // The load throws although it has dealt with the file: the exception carries the message for
    // the player, and the model stays usable after it.
    QCOMPARE(errorOf([&] { store.load(topTen); }), error.replace(QStringLiteral("<file>"), m_file) + keptAs(m_file + QStringLiteral(".damaged-2")));
    QCOMPARE(readAll(m_file + QStringLiteral(".damaged-2")), stored);
    QCOMPARE(readAll(m_file + QStringLiteral(".damaged")), QByteArray("earlier"));
    // The cells the load did not reach hold the default table's values, so
    // that a game's end converts them without an error.
    QCOMPARE(cellsOtherThanDefault(topTen), filled);
    FakeDialogs dialogs;
    dialogs.answers << QStringLiteral("Zoë");
    // On the default points 100, 90, 80 and so on, 95 takes rank 2 and asks for one name. A cell
    // that held no number would raise a conversion error here instead.
    CheckScore(topTen, QStringLiteral("95"), QStringLiteral("3"));
    QCOMPARE(dialogs.inputs.size(), 1);

    // The load has moved the damaged file away, so the save finds the name free and must not
    // report the damage a second time.
    QCOMPARE(errorOf([&] { store.save(topTen); }), QStringLiteral("<no error>"));
    TopTenModel next;
    QCOMPARE(errorOf([&] { HighScoreStore().load(next); }), QStringLiteral("<no error>"));
    QCOMPARE(next.table(), topTen.table());
}

void tst_HighScoreFile::whatIsNoFileIsKeptAside_data()
{
    QTest::addColumn<Planted>("planted");
    // Opening a FIFO for reading normally waits for a writer, so a load that did so without
    // looking first would hang the test.
    QTest::newRow("FIFO") << Planted::Fifo;
    QTest::newRow("folder") << Planted::FullFolder;
    QTest::newRow("link loop") << Planted::LinkLoop;
}

// Nothing at the store's name blocks the start or the save.
void tst_HighScoreFile::whatIsNoFileIsKeptAside()
{
    QFETCH(Planted, planted);
    plant(planted, m_file);
    const QString aside = m_file + QStringLiteral(".damaged");

    TopTenModel topTen;
    HighScoreStore store;
    QCOMPARE(errorOf([&] { store.load(topTen); }),
             unreadable(m_file, QStringLiteral("er staat geen gewoon bestand")) + keptAs(aside));
    QCOMPARE(topTen.table(), defaultTable());
    // exists() follows links and is false for a link loop, so the link itself is tested first. The
    // next check makes sure that what was moved is the planted thing and not a regular file.
    QVERIFY(QFileInfo(aside).isSymLink() || QFileInfo(aside).exists());
    QVERIFY(!QFileInfo(aside).isFile() || QFileInfo(aside).isSymLink());
    // Called without errorOf, so any exception fails the test: with the name cleared by the load,
    // the save must simply succeed.
    store.save(topTen);
    QVERIFY(QFileInfo(m_file).isFile() && !QFileInfo(m_file).isSymLink());
}

void tst_HighScoreFile::fileBrokenDuringTheRunIsKeptAsideAtExit()
{
    writeAll(m_file, Header + KeyLine + playedValues());
    TopTenModel topTen;
    HighScoreStore store;
    store.load(topTen);
    // Just the final newline is missing. All the values are still there, but a last line without
    // its end already counts as a file cut short.
    const QByteArray broken = (Header + KeyLine + playedValues()).chopped(1);
    writeAll(m_file, broken);

    topTen.setCell(NameColumn, 0, QStringLiteral("Bea"));
    // This save succeeds and still throws, because the player must hear that another file stood
    // there. The message therefore starts with the good news, and the checks below confirm both
    // the backup and the new table.
    QCOMPARE(errorOf([&] { store.save(topTen); }),
             QStringLiteral("De Top 10 is bewaard in %1. Het bestand dat daar stond kon niet worden gelezen (%2) en is bewaard als %3.")
                 .arg(m_file, Damaged, m_file + QStringLiteral(".damaged")));
    QCOMPARE(readAll(m_file + QStringLiteral(".damaged")), broken);
    TopTenModel next;
    HighScoreStore().load(next);
    QCOMPARE(next.table(), topTen.table());
}

void tst_HighScoreFile::unwritableStoreSaysWhyAtExit_data()
{
    QTest::addColumn<bool>("firstRun");
    QTest::addColumn<QString>("reason");

    // Root is not stopped by permissions; a file where the folder belongs is,
    // and so is a limit on the size of files.
    QTest::newRow("file where the folder belongs") << true << "er staat een bestand waar een map hoort";
    // The limit is set to 100 bytes in the test. The thirty values are longer than that, so
    // writing the new file fails partway.
    QTest::newRow("file too large") << false << "het bestand wordt te groot";
}

// The table is played with; the one message comes at exit.
void tst_HighScoreFile::unwritableStoreSaysWhyAtExit()
{
    QFETCH(bool, firstRun);
    QFETCH(QString, reason);
    // A plain file at the name of the folder that should hold the store, so that folder cannot be
    // created.
    const QString blocker = m_config->filePath(QStringLiteral("Corvane"));
    const QByteArray stored = firstRun ? QByteArray("not a folder") : Header + KeyLine + playedValues();
    writeAll(firstRun ? blocker : m_file, stored);

    TopTenModel topTen;
    HighScoreStore store;
    QString error;
    // The stored file is written before the limit applies. In the first run the blocker alone must
    // cause the failure, so that row gets no limit.
    withFileSizeLimit(firstRun ? RLIM_INFINITY : 100, [&] {
        error = errorOf([&] { store.load(topTen); });
        // A failing QCOMPARE returns from the lambda and not from the test, so the outcome of the
        // save is kept in error and compared after the lambda has ended.
        QCOMPARE(error, QStringLiteral("<no error>"));
        QCOMPARE(topTen.table(), firstRun ? defaultTable() : playedRows());
        topTen.setCell(NameColumn, 0, QStringLiteral("Bea"));
        error = errorOf([&] { store.save(topTen); });
    });
    QCOMPARE(error, notSaved(m_file, reason));
    // A failed save must leave what was there byte for byte. The count after it also rules out
    // leftovers: no entries where the folder is really a file, and otherwise the store alone,
    // without a half-written temporary file.
    QCOMPARE(readAll(firstRun ? blocker : m_file), stored);
    QCOMPARE(QDir(QFileInfo(m_file).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(), firstRun ? 0 : 1);
}

void tst_HighScoreFile::linkOutOfTheFolderIsNotWrittenThrough_data()
{
    QTest::addColumn<QString>("target"); // of the link at the store's name, from the config folder
    QTest::addColumn<bool>("writtenThrough");
    QTest::newRow("a file elsewhere") << "precious.txt" << false;
    // The folder nowhere does not exist, so this link dangles. The test recognises the row by the
    // first letter of its target, so another target beginning with n would be treated as missing
    // too.
    QTest::newRow("nothing elsewhere") << "nowhere/TwinGlimpse.reg" << false;
    QTest::newRow("a file beside it") << "Corvane/mine.reg" << true;
}

// Anyone who can put a link in the folder could otherwise make the program
// overwrite any file its user may write.
void tst_HighScoreFile::linkOutOfTheFolderIsNotWrittenThrough()
{
    QFETCH(QString, target);
    QFETCH(bool, writtenThrough);
    const QString targetPath = m_config->filePath(target);
    const QByteArray stored = Header + KeyLine + playedValues();
    if (!target.startsWith(u'n'))
        writeAll(targetPath, stored);
    // In the first two rows nothing has been put in the store's folder yet, and a link cannot be
    // made in a folder that does not exist.
    QVERIFY(QDir().mkpath(QFileInfo(m_file).absolutePath()));
    QVERIFY(QFile::link(targetPath, m_file));

    TopTenModel topTen;
    HighScoreStore store;
    store.load(topTen);
    topTen.setCell(NameColumn, 0, QStringLiteral("Bea"));
    const QString error = errorOf([&] { store.save(topTen); });
    // In all three rows the link must survive: the store may not swap it for a regular file,
    // whether it writes to the target or refuses.
    QVERIFY(QFileInfo(m_file).isSymLink());
    if (writtenThrough) {
        QCOMPARE(error, QStringLiteral("<no error>"));
        QVERIFY(readAll(targetPath).contains("\"1.2\"=\"Bea\""));
    } else {
        QCOMPARE(error, notSaved(m_file, QStringLiteral("het bestand is een koppeling naar buiten zijn map")));
        // readAll() gives the text <unreadable> for a file that is not there, so the dangling row
        // checks that the save did not create the target.
        QCOMPARE(readAll(targetPath), target.startsWith(u'n') ? QByteArray("<unreadable>") : stored);
    }
    // A planted temporary file is never written through either: the new
    // file's name is fresh at every save.
    QCOMPARE(QDir(QFileInfo(m_file).absolutePath()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(),
             writtenThrough ? 2 : 1);
}

void tst_HighScoreFile::readOnlyStoreLoads_data()
{
    QTest::addColumn<bool>("damaged");
    QTest::newRow("readable") << false;
    QTest::newRow("damaged") << true;
}

// Root cannot be kept from writing by permissions: the test runs itself again
// in a private mount namespace in which the config folder is read-only.
void tst_HighScoreFile::readOnlyStoreLoads()
{
    QFETCH(bool, damaged);
    // Built before the two paths part, because the outer run writes it and compares it at the end,
    // while the inner run relies on the same contents being in the mounted folder.
    const QByteArray stored = Header + KeyLine + (damaged ? playedValues().chopped(1) : playedValues());
    // The variable is set in the inner run alone. Its init() has made a temporary folder of its
    // own, so the config path is pointed back at the read-only one, and the file's path is built
    // by hand because m_file belongs to the wrong folder.
    if (qEnvironmentVariableIsSet("TG_READ_ONLY_CONFIG")) {
        qputenv("XDG_CONFIG_HOME", qgetenv("TG_READ_ONLY_CONFIG"));
        const QString file = QString::fromLocal8Bit(qgetenv("TG_READ_ONLY_CONFIG")) + QStringLiteral("/Corvane/TwinGlimpse.reg");
        TopTenModel topTen;
        HighScoreStore store;
        if (damaged) {
            // Not even a backup can be made: the file is left alone.
            QCOMPARE(errorOf([&] { store.load(topTen); }),
                     unreadable(file, Damaged)
                         + QStringLiteral("\nHet kon niet opzij worden gezet: de map of het bestand is alleen-lezen. "
                                          "De Top 10 wordt daarom niet bewaard."));
            QCOMPARE(errorOf([&] { store.save(topTen); }),
                     QStringLiteral("De Top 10 is niet bewaard: het bestand %1 kon niet worden gelezen.").arg(file));
        } else {
            // A healthy file needs no writing at the load, so a read-only folder goes unnoticed
            // until the save.
            store.load(topTen);
            QCOMPARE(topTen.table(), playedRows());
            QCOMPARE(errorOf([&] { store.save(topTen); }), notSaved(file, QStringLiteral("de map of het bestand is alleen-lezen")));
        }
        // Without this return the inner run would go on to start yet another one.
        return;
    }
    // A trial run with the command true: it fails both when unshare is missing and when the user
    // may not create a mount namespace, and the test is then skipped instead of failed.
    if (QProcess::execute(QStringLiteral("unshare"), {QStringLiteral("-m"), QStringLiteral("true")}) != 0)
        QSKIP("No private mount namespace here (unshare -m)");
    // Must come before the inner run, which can no longer write here.
    writeAll(m_file, stored);

    QByteArray output;
    // The script binds the folder over itself read-only. The config path is $1; $2 and $3 are what
    // runAgainThrough adds to start the test again. Because of exec the exit code is the test's
    // own, and 77 is set apart for a mount that failed. The mount disappears with the namespace.
    const int exitCode = runAgainThrough({QStringLiteral("unshare"), QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
                                          QStringLiteral("mount --bind -o ro \"$1\" \"$1\" || exit 77; exec \"$2\" \"$3\""),
                                          QStringLiteral("sh"), m_config->path()},
                                         "TG_READ_ONLY_CONFIG", m_config->path(), output);
    if (exitCode == 77)
        QSKIP("No read-only bind mount here");
    QVERIFY2(exitCode == 0, output.constData());
    // Read outside the namespace, where the folder is writable as before: neither row may have
    // changed the file.
    QCOMPARE(readAll(m_file), stored);
}

// A disk with no room left: the test runs itself again with the config folder
// on a small file system of its own, filled up.
void tst_HighScoreFile::fullDiskSaysSo()
{
    if (qEnvironmentVariableIsSet("TG_FULL_CONFIG")) {
        qputenv("XDG_CONFIG_HOME", qgetenv("TG_FULL_CONFIG"));
        const QString file = QString::fromLocal8Bit(qgetenv("TG_FULL_CONFIG")) + QStringLiteral("/Corvane/TwinGlimpse.reg");
        // The new mount hides whatever the folder held, so the inner run writes the store itself,
        // while there is still room.
        writeAll(file, Header + KeyLine + playedValues());
        TopTenModel topTen;
        HighScoreStore store;
        store.load(topTen);
        QFile filler(QString::fromLocal8Bit(qgetenv("TG_FULL_CONFIG")) + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        // QFile buffers its writes, so write() alone could report success on a full disk. The
        // flush passes each block to the system and ends the loop as soon as one no longer fits.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        filler.close();
        topTen.setCell(NameColumn, 0, QStringLiteral("Bea"));
        QCOMPARE(errorOf([&] { store.save(topTen); }), notSaved(file, QStringLiteral("de schijf is vol")));
        // The old table is still complete, so the save did not empty or overwrite the file before
        // it knew that the new contents fitted.
        QCOMPARE(readAll(file), Header + KeyLine + playedValues());
        return;
    }
    if (QProcess::execute(QStringLiteral("unshare"), {QStringLiteral("-m"), QStringLiteral("true")}) != 0)
        QSKIP("No private mount namespace here (unshare -m)");
    QByteArray output;
    // 256 KiB is 64 blocks of 4096 bytes, so the filler loop ends quickly. As in the read-only
    // test, 77 means that the mount was refused.
    const int exitCode = runAgainThrough({QStringLiteral("unshare"), QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
                                          QStringLiteral("mount -t tmpfs -o size=256k tmpfs \"$1\" || exit 77; exec \"$2\" \"$3\""),
                                          QStringLiteral("sh"), m_config->path()},
                                         "TG_FULL_CONFIG", m_config->path(), output);
    if (exitCode == 77)
        QSKIP("Cannot mount a small file system here");
    QVERIFY2(exitCode == 0, output.constData());
}

void tst_HighScoreFile::reasons_data()
{
    // The errno values a failed file operation can leave, each with the clause that notSaved() or
    // unreadable() puts into its message. Several codes share a clause where the player would
    // notice no difference, such as a full disk and a used-up quota.
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("reason");
    QTest::newRow("read-only") << EROFS << "de map of het bestand is alleen-lezen";
    QTest::newRow("no permission") << EACCES << "de map of het bestand is alleen-lezen";
    QTest::newRow("disk full") << ENOSPC << "de schijf is vol";
    QTest::newRow("quota") << EDQUOT << "de schijf is vol";
    QTest::newRow("size limit") << EFBIG << "het bestand wordt te groot";
    QTest::newRow("file for a folder") << ENOTDIR << "er staat een bestand waar een map hoort";
    QTest::newRow("folder for the file") << EISDIR << "er staat een map waar het bestand hoort";
    QTest::newRow("link out of the folder") << ELOOP << "het bestand is een koppeling naar buiten zijn map";
    QTest::newRow("disk error") << EIO << "de schijf geeft een lees- of schrijffout";
    // An unlisted code shows its number and the system's own text. 12 is ENOMEM on Linux, and the
    // English wording holds as long as the messages are not translated.
    QTest::newRow("other") << ENOMEM << "systeemfout 12 (Cannot allocate memory)";
}

void tst_HighScoreFile::reasons()
{
    QFETCH(int, error);
    QFETCH(QString, reason);
    QCOMPARE(storeErrorReason(error), reason);
}

QTEST_GUILESS_MAIN(tst_HighScoreFile)
#include "tst_highscorestore_posix.moc"
