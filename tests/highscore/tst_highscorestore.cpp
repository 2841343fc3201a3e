// SPDX-License-Identifier: MIT
#include "exception.h"
#include "highscoreform.h"
#include "highscorestore.h"
#include "storetestutil.h"
#include "toptentable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace StoreTest;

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

// The default values with some lines replaced (by their value name) or left out (empty replacement).
QByteArray valuesWith(const QList<QPair<QByteArray, QByteArray>> &changes)
{
    QByteArray values;
    for (const QByteArray &line : DefaultValues.split('\n')) {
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

int filledCells(const THighScoreForm &form)
{
    int filled = 0;
    for (int row = 0; row < 10; ++row) {
        for (int col = 0; col < 3; ++col)
            filled += form.cell(col, row).isEmpty() ? 0 : 1;
    }
    return filled;
}

} // namespace

class tst_HighScoreStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void firstRunWritesTheDefaults();
    void presentKeyIsNotWrittenAtStart();
    void loadStopsAtTheFirstBadValue_data();
    void loadStopsAtTheFirstBadValue();
    void missingNameLoadsEmptyAndIsSavedAsEmptyText();
    void storedTableIsKeptAsItIs();
    void saveStopsAtACellThatIsNoNumber();
    void saveWithoutAConfigFolder();
    void unreadableFileIsNeverReplaced();
    void namesRoundTrip_data();
    void namesRoundTrip();
    void readsRegeditUtf16File();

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

void tst_HighScoreStore::presentKeyIsNotWrittenAtStart()
{
    // Not in the layout the store writes, so any rewrite would show.
    const QByteArray stored = "Windows Registry Editor Version 5.00\r\n\r\n"
                              "[HKEY_CURRENT_USER\\Software\\Corvane\\TwinGlimpse]\r\n"
                              + valuesWith({{"1.1", "\"1.1\"=dword:000000C8"}}).replace("\n", "\r\n");
    writeAll(m_file, stored);
    const QDateTime modified = QFileInfo(m_file).lastModified();

    THighScoreForm form;
    LoadHighScores(form);
    QCOMPARE(form.cell(0, 0), QStringLiteral("200"));
    QCOMPARE(readAll(m_file), stored);
    QCOMPARE(QFileInfo(m_file).lastModified(), modified);
}

void tst_HighScoreStore::loadStopsAtTheFirstBadValue_data()
{
    QTest::addColumn<QByteArray>("values");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("filled"); // cells filled before the error

    QTest::newRow("empty key") << QByteArray() << "Failed to get data for '1.1'" << 0;
    QTest::newRow("text for points") << valuesWith({{"1.1", "\"1.1\"=\"100\""}}) << "Invalid data type for '1.1'" << 0;
    QTest::newRow("missing level") << valuesWith({{"6.3", ""}}) << "Failed to get data for '6.3'" << 25;
    QTest::newRow("dword for a name") << valuesWith({{"4.2", "\"4.2\"=dword:00000001"}}) << "Invalid data type for '4.2'"
                                      << 13;
    QTest::newRow("binary for points") << valuesWith({{"10.1", "\"10.1\"=hex:0a,00,00,00,00"}})
                                       << "Invalid data type for '10.1'" << 9;
}

// Defaults are written only for a missing key: a present one is never repaired.
void tst_HighScoreStore::loadStopsAtTheFirstBadValue()
{
    QFETCH(QByteArray, values);
    QFETCH(QString, error);
    QFETCH(int, filled);
    const QByteArray stored = Header + KeyLine + values;
    writeAll(m_file, stored);

    THighScoreForm form;
    QCOMPARE(errorOf([&] { LoadHighScores(form); }), error);
    QCOMPARE(filledCells(form), filled);
    QCOMPARE(readAll(m_file), stored);
}

void tst_HighScoreStore::missingNameLoadsEmptyAndIsSavedAsEmptyText()
{
    writeAll(m_file, Header + KeyLine + valuesWith({{"3.2", ""}}));
    THighScoreForm form;
    LoadHighScores(form);
    QCOMPARE(form.cell(1, 2), QString());
    SaveHighScores(form);
    QCOMPARE(readAll(m_file), Header + KeyLine + valuesWith({{"3.2", "\"3.2\"=\"\""}}) + '\n');
}

// Blanks, a dword of all ones, an order that is not by points, values and
// keys of others: all loaded as stored and saved back.
void tst_HighScoreStore::storedTableIsKeptAsItIs()
{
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
    writeAll(m_file, stored);

    THighScoreForm form;
    LoadHighScores(form);
    QStringList expected = TopTenTable::defaults();
    expected[0] = QStringLiteral("-1|  Piet \t|1");
    expected[1] = QStringLiteral("5|...|1");
    expected[2] = QStringLiteral("100|...|1");
    QCOMPARE(TopTenTable::rows(form), expected);

    form.setCell(1, 4, QStringLiteral("Anna"));
    SaveHighScores(form);
    QCOMPARE(readAll(m_file), QByteArray(stored).replace("\"5.2\"=\"...\"", "\"5.2\"=\"Anna\""));
}

// Values written before the failing cell stay written, the rest are not.
void tst_HighScoreStore::saveStopsAtACellThatIsNoNumber()
{
    THighScoreForm form;
    LoadHighScores(form);
    form.setCell(0, 0, QStringLiteral("500"));
    form.setCell(0, 3, QStringLiteral("7x"));
    form.setCell(0, 4, QStringLiteral("1"));
    QCOMPARE(errorOf([&] { SaveHighScores(form); }), QStringLiteral("'7x' is not a valid integer value"));
    QCOMPARE(readAll(m_file), Header + KeyLine + valuesWith({{"1.1", "\"1.1\"=dword:000001f4"}}) + '\n');
}

// Root is not stopped by permissions; a file where the folder belongs is.
void tst_HighScoreStore::saveWithoutAConfigFolder()
{
    const QString blocker = m_config->filePath(QStringLiteral("Corvane"));
    writeAll(blocker, "not a folder");

    THighScoreForm form;
    QCOMPARE(errorOf([&] { LoadHighScores(form); }), QStringLiteral("Failed to set data for '1.1'"));
    for (int row = 0; row < 10; ++row) {
        form.setCell(0, row, QStringLiteral("10"));
        form.setCell(2, row, QStringLiteral("1"));
    }
    QCOMPARE(errorOf([&] { SaveHighScores(form); }), QStringLiteral("Failed to set data for '1.1'"));
    QCOMPARE(readAll(blocker), QByteArray("not a folder"));
}

void tst_HighScoreStore::unreadableFileIsNeverReplaced()
{
    const QByteArray stored = Header + KeyLine + DefaultValues + "\"Later\"=qword:1\n";
    writeAll(m_file, stored);

    THighScoreForm form;
    QCOMPARE(errorOf([&] { LoadHighScores(form); }), QStringLiteral("Failed to set data for '1.1'"));
    for (int row = 0; row < 10; ++row) {
        form.setCell(0, row, QStringLiteral("10"));
        form.setCell(2, row, QStringLiteral("1"));
    }
    QCOMPARE(errorOf([&] { SaveHighScores(form); }), QStringLiteral("Failed to set data for '1.1'"));
    QCOMPARE(readAll(m_file), stored);
}

void tst_HighScoreStore::namesRoundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("quotes and backslashes") << QStringLiteral("\"Jan\" \\ \\\" \\\\");
    QTest::newRow("blanks") << QStringLiteral("  ");
    QTest::newRow("empty") << QString();
    QTest::newRow("non-ASCII") << QStringLiteral("Zoë Ĳsbrand Ørjan Þóra");
    QTest::newRow("outside the BMP") << QStringLiteral("\U0001F600\U0001D11E");
    QTest::newRow("control characters") << QStringLiteral("\t\x01\x1b[0m\x7f");
    QTest::newRow("line breaks") << QStringLiteral("a\r\nb\n");
    QTest::newRow("null") << QString::fromUtf16(u"a\0b", 3);
    QTest::newRow("regedit syntax") << QStringLiteral("\"=dword:00000001\n[HKEY_CURRENT_USER]");
    QTest::newRow("255 characters") << QString(255, u'ü');
}

void tst_HighScoreStore::namesRoundTrip()
{
    QFETCH(QString, name);
    {
        THighScoreForm form;
        LoadHighScores(form);
        form.setCell(1, 9, name);
        SaveHighScores(form);
    }
    THighScoreForm form;
    LoadHighScores(form);
    QCOMPARE(form.cell(1, 9), name);
    QCOMPARE(form.cell(1, 8), QStringLiteral("..."));
}

void tst_HighScoreStore::readsRegeditUtf16File()
{
    // As regedit exports it: UTF-16 with BOM, CRLF, values in the order the
    // program created them.
    QString text = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                                  "[HKEY_CURRENT_USER\\Software\\Corvane\\TwinGlimpse]\r\n");
    for (int rank = 1; rank <= 10; ++rank)
        text += QStringLiteral("\"%1.1\"=dword:%2\r\n").arg(rank).arg(1000 - rank, 8, 16, QLatin1Char('0'));
    for (int rank = 1; rank <= 10; ++rank)
        text += QStringLiteral("\"%1.2\"=\"Zoë \U0001F600 %1\"\r\n").arg(rank);
    for (int rank = 1; rank <= 10; ++rank)
        text += QStringLiteral("\"%1.3\"=dword:%2\r\n").arg(rank).arg(rank, 8, 16, QLatin1Char('0'));
    text += QStringLiteral("\r\n");
    writeAll(m_file, utf16Le(text));

    QStringList expected;
    for (int rank = 1; rank <= 10; ++rank)
        expected << QStringLiteral("%1|Zoë \U0001F600 %2|%2").arg(1000 - rank).arg(rank);
    {
        THighScoreForm form;
        LoadHighScores(form);
        QCOMPARE(TopTenTable::rows(form), expected);
        SaveHighScores(form);
    }
    THighScoreForm form;
    LoadHighScores(form);
    QCOMPARE(TopTenTable::rows(form), expected);
}

QTEST_MAIN(tst_HighScoreStore)
#include "tst_highscorestore.moc"
