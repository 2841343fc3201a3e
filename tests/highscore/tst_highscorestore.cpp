// SPDX-License-Identifier: MIT
#include "platform/exception.h"
#include "fakedialogs.h"
#include "highscore/highscoreform.h"
#include "highscore/highscorestore.h"
#include "highscore/scoreentry.h"
#include "storetestutil.h"
#include "highscore/topten.h"
#include "toptentable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace StoreTest;
using namespace TopTen;

namespace {

const QByteArray Header = "Windows Registry Editor Version 5.00\n\n";
const QByteArray KeyLine = "[HKEY_CURRENT_USER\\Software\\Corvane\\TwinGlimpse]\n";

// The thirty values of the default table, as the store writes them.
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

// A table in which every cell differs from the default table's: points 101 down
// to 11, the name "Ann", level 2.
QByteArray playedValues()
{
    QByteArray values;
    for (int rank = 1; rank <= Ranks; ++rank) {
        values += QStringLiteral("\"%1.1\"=dword:%2\n\"%1.2\"=\"Ann\"\n\"%1.3\"=dword:00000002\n")
                      .arg(rank)
                      .arg(111 - 10 * rank, 8, 16, QLatin1Char('0'))
                      .toUtf8();
    }
    return values;
}

QStringList playedRows()
{
    QStringList rows;
    for (int rank = 1; rank <= Ranks; ++rank)
        rows << QStringLiteral("%1|Ann|2").arg(111 - 10 * rank);
    return rows;
}

// The default values (or others) with some lines replaced (by their value
// name) or left out (empty replacement).
QByteArray valuesWith(const QList<QPair<QByteArray, QByteArray>> &changes, const QByteArray &base = DefaultValues)
{
    QByteArray values;
    for (const QByteArray &line : base.split('\n')) {
        if (line.isEmpty())
            continue;
        QByteArray out = line + '\n';
        for (const auto &[name, replacement] : changes) {
            if (line.startsWith('"' + name + "\"="))
                out = replacement.isEmpty() ? QByteArray() : replacement + '\n';
        }
        values += out;
    }
    return values;
}

// Cells that do not hold the default table's text.
int cellsOtherThanDefault(const THighScoreForm &form)
{
    const QStringList defaults = TopTenTable::defaults();
    int other = 0;
    for (int row = 0; row < Ranks; ++row) {
        const QStringList cells = defaults[row].split(u'|');
        for (int col = 0; col < Columns; ++col)
            other += form.cell(col, row) == cells[col] ? 0 : 1;
    }
    return other;
}

QString notSaved(const QString &file, const QString &reason)
{
    return QStringLiteral("De Top 10 is niet bewaard in %1: %2.").arg(file, reason);
}

} // namespace

class tst_HighScoreStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void firstRunWritesTheDefaults();
    void storedTableLoadsAsItIsAndSavesBack_data();
    void storedTableLoadsAsItIsAndSavesBack();
    void failedLoadLeavesTheFileAndPlaysOn_data();
    void failedLoadLeavesTheFileAndPlaysOn();
    void saveStopsAtACellThatIsNoNumber();
    void unwritableStoreSaysWhyAtExit_data();
    void unwritableStoreSaysWhyAtExit();
    void readOnlyStoreLoads();
    void keepsTheRowsOfACopyThatSavedMeanwhile();
    void namesRoundTrip_data();
    void namesRoundTrip();

private:
    std::unique_ptr<QTemporaryDir> m_config;
    QString m_file;
};

void tst_HighScoreStore::initTestCase()
{
#ifdef Q_OS_WIN
    QSKIP("On Windows the store is the registry itself, not the export file tested here");
#endif
}

void tst_HighScoreStore::init()
{
    m_config = std::make_unique<QTemporaryDir>();
    QVERIFY(m_config->isValid());
    m_file = useConfigFolder(*m_config);
}

void tst_HighScoreStore::cleanup()
{
    m_config.reset();
}

void tst_HighScoreStore::firstRunWritesTheDefaults()
{
    THighScoreForm form;
    LoadHighScores(form);
    QCOMPARE(readAll(m_file), Header + KeyLine + DefaultValues + '\n');
    QCOMPARE(TopTenTable::rows(form), TopTenTable::defaults());
}

void tst_HighScoreStore::storedTableLoadsAsItIsAndSavesBack_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QStringList>("rows"); // as loaded
    QTest::addColumn<QByteArray>("saved"); // after the fifth name became "Anna"

    const QByteArray anna = "\"5.2\"=\"Anna\"";
    // Not in the layout the store writes, so any rewrite at the load would show.
    QStringList rows = TopTenTable::defaults();
    rows[0] = QStringLiteral("200|...|1");
    QTest::newRow("other layout") << QByteArray(Header + KeyLine + valuesWith({{"1.1", "\"1.1\"=dword:000000C8"}})).replace("\n", "\r\n")
                                  << rows
                                  << Header + KeyLine + valuesWith({{"1.1", "\"1.1\"=dword:000000c8"}, {"5.2", anna}}) + '\n';

    rows = TopTenTable::defaults();
    rows[2] = QStringLiteral("80||1");
    QTest::newRow("missing name") << Header + KeyLine + valuesWith({{"3.2", ""}}) << rows
                                  << Header + KeyLine + valuesWith({{"3.2", "\"3.2\"=\"\""}, {"5.2", anna}}) + '\n';

    // Blanks, a dword of all ones, an order that is not by points, values and
    // keys of others.
    const QByteArray others = "\"Blob\"=hex:01,02\n"
                              "\"Pad\"=hex(2):25,00,00,00\n"
                              "\"Volume\"=dword:00000003\n"
                              "\n"
                              "[HKEY_CURRENT_USER\\Software\\Corvane\\TwinGlimpse\\Leeg]\n"
                              "\n"
                              "[HKEY_CURRENT_USER\\Software\\Other]\n"
                              "\"x\"=\"y\"\n"
                              "\n";
    const QByteArray stored = Header + KeyLine
                              + valuesWith({{"1.1", "\"1.1\"=dword:ffffffff"},
                                            {"1.2", "\"1.2\"=\"  Piet \t\""},
                                            {"2.1", "\"2.1\"=dword:00000005"},
                                            {"3.1", "\"3.1\"=dword:00000064"}})
                              + others;
    rows = TopTenTable::defaults();
    rows[0] = QStringLiteral("-1|  Piet \t|1");
    rows[1] = QStringLiteral("5|...|1");
    rows[2] = QStringLiteral("100|...|1");
    QTest::newRow("foreign values and keys") << stored << rows << QByteArray(stored).replace("\"5.2\"=\"...\"", anna);

    // As regedit exports it: UTF-16 with BOM, CRLF, values in the order the
    // program created them.
    QString text = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                                  "[HKEY_CURRENT_USER\\Software\\Corvane\\TwinGlimpse]\r\n");
    for (int rank = 1; rank <= Ranks; ++rank)
        text += QStringLiteral("\"%1.1\"=dword:%2\r\n").arg(rank).arg(1000 - rank, 8, 16, QLatin1Char('0'));
    for (int rank = 1; rank <= Ranks; ++rank)
        text += QStringLiteral("\"%1.2\"=\"Zoë \U0001F600 %1\"\r\n").arg(rank);
    for (int rank = 1; rank <= Ranks; ++rank)
        text += QStringLiteral("\"%1.3\"=dword:%2\r\n").arg(rank).arg(rank, 8, 16, QLatin1Char('0'));
    text += QStringLiteral("\r\n");
    rows.clear();
    QByteArray values;
    for (int rank = 1; rank <= Ranks; ++rank) {
        rows << QStringLiteral("%1|Zoë \U0001F600 %2|%2").arg(1000 - rank).arg(rank);
        values += QStringLiteral("\"%1.1\"=dword:%2\n\"%1.2\"=\"Zoë \U0001F600 %1\"\n\"%1.3\"=dword:%3\n")
                      .arg(rank)
                      .arg(1000 - rank, 8, 16, QLatin1Char('0'))
                      .arg(rank, 8, 16, QLatin1Char('0'))
                      .toUtf8();
    }
    QTest::newRow("regedit's UTF-16") << utf16Le(text) << rows
                                      << Header + KeyLine + valuesWith({{"5.2", anna}}, values) + '\n';
}

// A present key is never written at the load; the save writes the table back,
// keeps what others stored, and the next load reads it as saved.
void tst_HighScoreStore::storedTableLoadsAsItIsAndSavesBack()
{
    QFETCH(QByteArray, stored);
    QFETCH(QStringList, rows);
    QFETCH(QByteArray, saved);
    writeAll(m_file, stored);
    const QDateTime modified = QFileInfo(m_file).lastModified();

    THighScoreForm form;
    LoadHighScores(form);
    QCOMPARE(TopTenTable::rows(form), rows);
    QCOMPARE(readAll(m_file), stored);
    QCOMPARE(QFileInfo(m_file).lastModified(), modified);

    form.setCell(NameColumn, 4, QStringLiteral("Anna"));
    SaveHighScores(form);
    QCOMPARE(readAll(m_file), saved);
    THighScoreForm next;
    LoadHighScores(next);
    QCOMPARE(TopTenTable::rows(next), TopTenTable::rows(form));
}

void tst_HighScoreStore::failedLoadLeavesTheFileAndPlaysOn_data()
{
    QTest::addColumn<QByteArray>("values");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("filled"); // cells filled before the error

    const QByteArray played = playedValues();
    QTest::newRow("empty key") << QByteArray() << "Failed to get data for '1.1'" << 0;
    QTest::newRow("text for points") << valuesWith({{"1.1", "\"1.1\"=\"100\""}}, played) << "Invalid data type for '1.1'" << 0;
    QTest::newRow("missing level") << valuesWith({{"6.3", ""}}, played) << "Failed to get data for '6.3'" << 25;
    QTest::newRow("dword for a name") << valuesWith({{"4.2", "\"4.2\"=dword:00000001"}}, played)
                                      << "Invalid data type for '4.2'" << 13;
    QTest::newRow("binary for points") << valuesWith({{"10.1", "\"10.1\"=hex:0a,00,00,00,00"}}, played)
                                       << "Invalid data type for '10.1'" << 9;
    // A file the store cannot read is treated as a key it cannot open.
    QTest::newRow("unreadable file") << played + "\"Later\"=qword:1\n" << "Failed to set data for '1.1'" << 0;
}

// Defaults are written only for a missing key: a present one is never
// repaired, and a table that fails to load is never written back.
void tst_HighScoreStore::failedLoadLeavesTheFileAndPlaysOn()
{
    QFETCH(QByteArray, values);
    QFETCH(QString, error);
    QFETCH(int, filled);
    const QByteArray stored = Header + KeyLine + values;
    writeAll(m_file, stored);

    THighScoreForm form;
    QCOMPARE(errorOf([&] { LoadHighScores(form); }), error);
    // The cells the load did not reach hold the default table's values ...
    QCOMPARE(cellsOtherThanDefault(form), filled);
    // ... so that a game's end converts them without an error.
    FakeDialogs dialogs;
    dialogs.answers << QStringLiteral("Zoë");
    CheckScore(form, QStringLiteral("95"), QStringLiteral("3"));
    QCOMPARE(dialogs.inputs.size(), 1);

    QCOMPARE(errorOf([&] { SaveHighScores(form); }),
             QStringLiteral("De Top 10 is niet bewaard: het bestand %1 kon niet worden gelezen.").arg(m_file));
    QCOMPARE(readAll(m_file), stored);
}

// Values written before the failing cell stay written, the rest are not.
void tst_HighScoreStore::saveStopsAtACellThatIsNoNumber()
{
    THighScoreForm form;
    LoadHighScores(form);
    form.setCell(PointsColumn, 0, QStringLiteral("500"));
    form.setCell(PointsColumn, 3, QStringLiteral("7x"));
    form.setCell(PointsColumn, 4, QStringLiteral("1"));
    QCOMPARE(errorOf([&] { SaveHighScores(form); }), QStringLiteral("'7x' is not a valid integer value"));
    QCOMPARE(readAll(m_file), Header + KeyLine + valuesWith({{"1.1", "\"1.1\"=dword:000001f4"}}) + '\n');
}

void tst_HighScoreStore::unwritableStoreSaysWhyAtExit_data()
{
    QTest::addColumn<bool>("firstRun");
    QTest::addColumn<QString>("reason");

    // Root is not stopped by permissions; a file where the folder belongs is,
    // and so is a limit on the size of files.
    QTest::newRow("file where the folder belongs") << true << "er staat een bestand waar een map hoort";
    QTest::newRow("file too large") << false << "het bestand wordt te groot";
}

// The table is played with; the one message comes at exit.
void tst_HighScoreStore::unwritableStoreSaysWhyAtExit()
{
    QFETCH(bool, firstRun);
    QFETCH(QString, reason);
    const QString blocker = m_config->filePath(QStringLiteral("Corvane"));
    const QByteArray stored = firstRun ? QByteArray("not a folder") : Header + KeyLine + playedValues();
    writeAll(firstRun ? blocker : m_file, stored);

    THighScoreForm form;
    QString error;
    withFileSizeLimit(firstRun ? RLIM_INFINITY : 100, [&] {
        error = errorOf([&] { LoadHighScores(form); });
        QCOMPARE(error, QStringLiteral("<no error>"));
        QCOMPARE(TopTenTable::rows(form), firstRun ? TopTenTable::defaults() : playedRows());
        form.setCell(NameColumn, 0, QStringLiteral("Bea"));
        error = errorOf([&] { SaveHighScores(form); });
    });
    QCOMPARE(error, notSaved(m_file, reason));
    QCOMPARE(readAll(firstRun ? blocker : m_file), stored);
    QCOMPARE(QDir(QFileInfo(m_file).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(), firstRun ? 0 : 1);
}

// Root cannot be kept from writing by permissions: the test runs itself again
// in a private mount namespace in which the config folder is read-only.
void tst_HighScoreStore::readOnlyStoreLoads()
{
    if (qEnvironmentVariableIsSet("TG_READ_ONLY_CONFIG")) {
        qputenv("XDG_CONFIG_HOME", qgetenv("TG_READ_ONLY_CONFIG"));
        const QString file = QString::fromLocal8Bit(qgetenv("TG_READ_ONLY_CONFIG")) + QStringLiteral("/Corvane/TwinGlimpse.reg");
        THighScoreForm form;
        LoadHighScores(form);
        QCOMPARE(TopTenTable::rows(form), playedRows());
        QCOMPARE(errorOf([&] { SaveHighScores(form); }), notSaved(file, QStringLiteral("de map of het bestand is alleen-lezen")));
        return;
    }
    if (QProcess::execute(QStringLiteral("unshare"), {QStringLiteral("-m"), QStringLiteral("true")}) != 0)
        QSKIP("No private mount namespace here (unshare -m)");
    const QByteArray stored = Header + KeyLine + playedValues();
    writeAll(m_file, stored);

    QByteArray output;
    const int exitCode = runAgainThrough({QStringLiteral("unshare"), QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
                                          QStringLiteral("mount --bind -o ro \"$1\" \"$1\" || exit 77; exec \"$2\" \"$3\""),
                                          QStringLiteral("sh"), m_config->path()},
                                         "TG_READ_ONLY_CONFIG", m_config->path(), output);
    if (exitCode == 77)
        QSKIP("No read-only bind mount here");
    QVERIFY2(exitCode == 0, output.constData());
    QCOMPARE(readAll(m_file), stored);
}

// Two copies of the game at different paths run at once; the later exit keeps
// the rows the earlier one stored.
void tst_HighScoreStore::keepsTheRowsOfACopyThatSavedMeanwhile()
{
    THighScoreForm first;
    THighScoreForm second;
    LoadHighScores(first);
    LoadHighScores(second);
    FakeDialogs dialogs;
    dialogs.answers << QStringLiteral("Anna") << QStringLiteral("Bert") << QStringLiteral("Cees");

    CheckScore(first, QStringLiteral("95"), QStringLiteral("5"));
    SaveHighScores(first);
    CheckScore(second, QStringLiteral("95"), QStringLiteral("10"));
    CheckScore(second, QStringLiteral("15"), QStringLiteral("1"));
    SaveHighScores(second);

    // Bert's equal score goes below Anna's, which was stored first; Cees's 15
    // no longer makes the best ten.
    THighScoreForm next;
    LoadHighScores(next);
    QStringList expected = TopTenTable::defaults();
    expected.insert(1, QStringLiteral("95|Anna|5"));
    expected.insert(2, QStringLiteral("95|Bert|10"));
    expected.resize(Ranks);
    QCOMPARE(TopTenTable::rows(next), expected);
}

void tst_HighScoreStore::namesRoundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("loaded"); // null: the name itself
    QTest::newRow("quotes and backslashes") << QStringLiteral("\"Jan\" \\ \\\" \\\\") << QString();
    QTest::newRow("blanks") << QStringLiteral("  ") << QString();
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("non-ASCII") << QStringLiteral("Zoë Ĳsbrand Ørjan Þóra") << QString();
    QTest::newRow("outside the BMP") << QStringLiteral("\U0001F600\U0001D11E") << QString();
    QTest::newRow("control characters") << QStringLiteral("\t\x01\x1b[0m\x7f") << QString();
    QTest::newRow("line breaks") << QStringLiteral("a\r\nb\n") << QString();
    QTest::newRow("null") << QString::fromUtf16(u"a\0b", 3) << QStringLiteral("a");
    QTest::newRow("regedit syntax") << QStringLiteral("\"=dword:00000001\n[HKEY_CURRENT_USER]") << QString();
    QTest::newRow("255 characters") << QString(255, u'ü') << QString();
}

void tst_HighScoreStore::namesRoundTrip()
{
    QFETCH(QString, name);
    QFETCH(QString, loaded);
    {
        THighScoreForm form;
        LoadHighScores(form);
        form.setCell(NameColumn, Ranks - 1, name);
        SaveHighScores(form);
    }
    THighScoreForm form;
    LoadHighScores(form);
    QCOMPARE(form.cell(NameColumn, Ranks - 1), loaded.isNull() ? name : loaded);
    QCOMPARE(form.cell(NameColumn, Ranks - 2), QStringLiteral("..."));
}

QTEST_MAIN(tst_HighScoreStore)
#include "tst_highscorestore.moc"
