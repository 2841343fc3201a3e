// SPDX-License-Identifier: MIT
#include "platform/core/regformat.h"
#include "regtestutil.h"

#include <QStringEncoder>
#include <QTest>

using namespace Platform::RegFormat;
using namespace StoreTest;

namespace {

// A readable and exact picture of a document, for comparisons that name what differs.
QByteArray dump(const std::optional<Document> &document)
{
    // A failed parse needs a mark of its own, because a document without keys gives an empty dump
    // and the two must not compare equal.
    if (!document)
        return "<no document>";
    QString out;
    const auto escaped = [](const QString &s) {
        QString e;
        for (QChar c : s) {
            if (c.unicode() < 0x20 || c.unicode() > 0x7e || c == u'\\')
                e += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                e += c;
        }
        return e;
    };
    // Keys and values are dumped in the order they are held, so two documents that differ only in
    // order compare as different.
    for (const Key &key : *document) {
        out.append(u'[').append(escaped(key.path)).append(QStringLiteral("]\n"));
        for (const Value &v : key.values) {
            out.append(escaped(v.name)).append(u'=');
            // The tag in front of the data keeps apart values that would print alike: the text 1
            // gives text:1, the number 1 gives dword:1. Binary data carries its type number as
            // well.
            if (const auto *text = std::get_if<QString>(&v.data))
                out.append(QStringLiteral("text:")).append(escaped(*text));
            else if (const auto *dword = std::get_if<std::int32_t>(&v.data))
                out.append(QStringLiteral("dword:")).append(QString::number(*dword));
            else
                out.append(QStringLiteral("binary(%1):").arg(std::get<Binary>(v.data).type))
                    .append(QString::fromLatin1(std::get<Binary>(v.data).bytes.toHex(',')));
            out.append(u'\n');
        }
    }
    return out.toUtf8();
}

// Wraps a value in a document with a single key, so that a test row differs from its neighbours
// only in the value.
Document oneValue(const Value &value)
{
    return {Key{TgKeyPath, {value}}};
}

} // namespace

// Checks the text format in both directions without touching a store. One test fixes the exact
// bytes that print gives, the round trips show that parse undoes print, and the rest feed parse
// with hand-written files. Documents are compared through dump, so a failure shows the differing
// text rather than just that two objects are unequal.
class tst_RegFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void printsRegeditLayout();
    void roundTrip_data();
    void roundTrip();
    void readsRegeditUtf16File();
    void mergesRepeatedNamesIgnoringCase();
    void rejects_data();
    void rejects();
};

void tst_RegFormat::printsRegeditLayout()
{
    // Thirty bytes are more than one line takes: in the expected text 22 of them (00 to 15) stand
    // on the first line and the other 8 (16 to 1d) on a continuation line.
    QByteArray blob;
    for (int i = 0; i < 30; ++i)
        blob.append(char(i));
    // Each value calls for another notation: the empty name becomes @, 100 becomes 00000064, -1
    // becomes ffffffff, and quotes and backslashes are escaped. Text with a line break cannot
    // stand between quotes on one line and goes out as hex(1).
    const Document document{
        Key{TgKeyPath,
            {Value{QString(), QStringLiteral("standaard")},
             Value{QStringLiteral("1.1"), 100},
             Value{QStringLiteral("1.2"), QStringLiteral("Jan \"de\" \\Man")},
             Value{QStringLiteral("2.1"), -1},
             Value{QStringLiteral("2.2"), QStringLiteral("a\r\nb")},
             Value{QStringLiteral("Blob"), Binary{RegBinary, blob}},
             Value{QStringLiteral("Leeg"), Binary{0 /* none */, QByteArray()}},
             Value{QStringLiteral("Pad"), Binary{RegExpandSz, QByteArray("%\0\0\0", 4)}}}},
        Key{QStringLiteral("HKEY_CURRENT_USER\\Software\\Leeg"), {}},
    };
    // The text a, CR, LF, b becomes ten bytes: four UTF-16 units with the low byte first, then a
    // closing null of two bytes. Empty binary data leaves nothing after the colon, and a blank
    // line ends each key, even one without values.
    const QByteArray expected = "Windows Registry Editor Version 5.00\n"
                                "\n"
                                "[HKEY_CURRENT_USER\\Software\\Corvane\\TwinGlimpse]\n"
                                "@=\"standaard\"\n"
                                "\"1.1\"=dword:00000064\n"
                                "\"1.2\"=\"Jan \\\"de\\\" \\\\Man\"\n"
                                "\"2.1\"=dword:ffffffff\n"
                                "\"2.2\"=hex(1):61,00,0d,00,0a,00,62,00,00,00\n"
                                "\"Blob\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,\\\n"
                                "  16,17,18,19,1a,1b,1c,1d\n"
                                "\"Leeg\"=hex(0):\n"
                                "\"Pad\"=hex(2):25,00,00,00\n"
                                "\n"
                                "[HKEY_CURRENT_USER\\Software\\Leeg]\n"
                                "\n";
    QCOMPARE(print(document).value_or("<unprintable>"), expected);
    // Value 2.2 has to come back as text although it was printed as hex(1), since dump would tag
    // binary data differently.
    QCOMPARE(dump(parse(expected)), dump(document));
}

void tst_RegFormat::roundTrip_data()
{
    QTest::addColumn<Document>("document");
    const auto text = [](const QString &t) { return oneValue(Value{QStringLiteral("1.2"), t}); };
    QTest::newRow("empty text") << text(QString());
    // The last character is a backslash, which ends up right before the closing quote. Left
    // unescaped it would escape that quote and leave the text open.
    QTest::newRow("quotes and backslashes") << text(QStringLiteral("\"\\\\\"x\\"));
    QTest::newRow("blanks kept") << text(QStringLiteral("  Piet \t"));
    QTest::newRow("non-ASCII") << text(QStringLiteral("Zoë Ørsted Ĳssel"));
    QTest::newRow("outside the BMP") << text(QStringLiteral("\U0001F600 \U00010348"));
    QTest::newRow("control characters") << text(QStringLiteral("a\tb\x01\x1f\x7f"));
    QTest::newRow("line breaks") << text(QStringLiteral("a\r\nb\rc\n"));
    // The explicit length keeps the final null as part of the text. Reading back may drop only the
    // terminator that printing adds, not this one.
    QTest::newRow("nulls") << text(QString::fromUtf16(u"a\0b\0", 4));
    // Neither half has its partner, and UTF-8 has no valid form for a lone surrogate, so these
    // units must survive in some other notation.
    QTest::newRow("unpaired surrogates") << text(QString(QChar(0xd800)).append(u'x').append(QChar(0xdc00)));
    QTest::newRow("255 characters") << text(QString(255, u'é'));
    // Line breaks force the hex form: 300 units and the terminator make 602 bytes, spread over
    // many continuation lines.
    QTest::newRow("long with line breaks") << text(QString(300, u'\n'));
    // The lowest number has the bit pattern 80000000, which does not fit a signed 32-bit integer
    // when read as a plain positive number.
    QTest::newRow("dword lowest") << oneValue(Value{QStringLiteral("1.1"), std::numeric_limits<std::int32_t>::min()});
    QTest::newRow("dword -1") << oneValue(Value{QStringLiteral("1.1"), -1});
    QTest::newRow("default value") << oneValue(Value{QString(), QStringLiteral("x")});
    QTest::newRow("awkward name") << oneValue(Value{QStringLiteral("@ \"a\\b\" /%25 %"), 1});
    // A value really named @ must stay apart from the default value in the row above, whose name
    // is empty and which is printed as an unquoted @.
    QTest::newRow("name @") << oneValue(Value{QStringLiteral("@"), 1});
    QTest::newRow("multi-string") << oneValue(Value{QStringLiteral("m"), Binary{7, QByteArray("a\0\0\0\0\0", 6)}});
    QTest::newRow("qword") << oneValue(Value{QStringLiteral("q"), Binary{11, QByteArray(8, '\xff')}});
    // Three bytes cannot be whole UTF-16 units, so this stays binary data although its type is
    // that of text. Turning it into a string would lose a byte.
    QTest::newRow("odd text bytes") << oneValue(Value{QStringLiteral("o"), Binary{RegSz, QByteArray("a\0b", 3)}});
    // The type number has its top bit set and must be kept as an unsigned 32-bit number.
    QTest::newRow("large type") << oneValue(Value{QStringLiteral("t"), Binary{0xffff0011u, QByteArray(100, 'x')}});
    // Brackets may occur inside a path, so the first closing bracket on a line need not end the
    // key. The second key is a root without any path below it.
    QTest::newRow("keys only") << Document{Key{QStringLiteral("HKEY_CURRENT_USER\\a]b[ c"), {}}, Key{QStringLiteral("HKEY_USERS"), {}}};
    // An empty document is a valid result and must not come back as a failed parse.
    QTest::newRow("nothing") << Document();
}

// What is printed reads back the same.
void tst_RegFormat::roundTrip()
{
    QFETCH(Document, document);
    // Printing can fail and gives an optional, which is checked before it is dereferenced.
    const auto printed = print(document);
    QVERIFY(printed);
    QCOMPARE(dump(parse(*printed)), dump(document));
}

void tst_RegFormat::readsRegeditUtf16File()
{
    // Covers what print does not produce itself: CR LF line ends, a capital hex digit, and a dword
    // written as hex(4).
    const QString text = QStringLiteral(
        "Windows Registry Editor Version 5.00\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\Software\\Corvane\\TwinGlimpse]\r\n"
        "\"1.1\"=dword:0000000A\r\n"
        "\"1.2\"=\"Zoë \U0001F600\"\r\n"
        "\"Pad\"=hex(2):25,00,41,00,\\\r\n"
        "  00,00\r\n"
        "\"Naam\"=hex(1):41,00,0a,00,00,00\r\n"
        "\"Vier\"=hex(4):01,00,00,80\r\n"
        "\r\n");
    // The expandable text keeps its closing null as raw bytes, six in all, while hex(1) becomes
    // text without it. The bytes 01,00,00,80 are read low byte first as 0x80000001, a negative
    // number once signed.
    const Document expected{Key{TgKeyPath,
                                {Value{QStringLiteral("1.1"), 10},
                                 Value{QStringLiteral("1.2"), QStringLiteral("Zoë \U0001F600")},
                                 Value{QStringLiteral("Pad"), Binary{RegExpandSz, QByteArray("%\0A\0\0\0", 6)}},
                                 Value{QStringLiteral("Naam"), QStringLiteral("A\n")},
                                 Value{QStringLiteral("Vier"), std::int32_t(0x80000001u)}}}};
    // The same text goes in as little-endian UTF-16, then as big-endian UTF-16 and as UTF-8, the
    // last two with a byte order mark. The result must not depend on the encoding.
    QCOMPARE(dump(parse(utf16Le(text))), dump(expected));
    QCOMPARE(dump(parse(QStringEncoder(QStringEncoder::Utf16BE, QStringEncoder::Flag::WriteBom).encode(text))), dump(expected));
    QCOMPARE(dump(parse("\xef\xbb\xbf" + text.toUtf8())), dump(expected));
}

void tst_RegFormat::mergesRepeatedNamesIgnoringCase()
{
    const QByteArray file = "Windows Registry Editor Version 5.00\n\n"
                            "; comments are skipped\n"
                            "[HKEY_CURRENT_USER\\Software\\Corvane\\TwinGlimpse]\n"
                            "\"Naam\"=\"eerst\"\n"
                            "\"1.1\"=dword:00000001\n"
                            "[hkey_current_user\\software\\corvane\\twinglimpse]\n"
                            "\"NAAM\"=dword:00000002\n";
    // The key and value keep the spelling and place of their first appearance, but the last data
    // wins, even when its type changes from text to number.
    const Document expected{Key{TgKeyPath,
                                {Value{QStringLiteral("Naam"), 2},
                                 Value{QStringLiteral("1.1"), 1}}}};
    QCOMPARE(dump(parse(file)), dump(expected));
}

void tst_RegFormat::rejects_data()
{
    QTest::addColumn<QByteArray>("file");
    // This beginning is valid by itself, so a row that adds to it is refused for the added part
    // alone.
    const QByteArray head = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\X]\n";
    QTest::newRow("REGEDIT4") << QByteArray("REGEDIT4\n\n[HKEY_CURRENT_USER\\X]\n");
    QTest::newRow("no header") << QByteArray("[HKEY_CURRENT_USER\\X]\n");
    QTest::newRow("value outside a key") << QByteArray("Windows Registry Editor Version 5.00\n\"a\"=dword:00000001\n");
    // The file holds a backslash followed by the letter n, not a line break.
    QTest::newRow("unknown escape") << head + "\"a\"=\"x\\n\"\n";
    QTest::newRow("unterminated text") << head + "\"a\"=\"x\n";
    QTest::newRow("text then more") << head + "\"a\"=\"x\" y\n";
    QTest::newRow("dword too long") << head + "\"a\"=dword:123456789\n";
    QTest::newRow("dword not hex") << head + "\"a\"=dword:1g\n";
    QTest::newRow("dword empty") << head + "\"a\"=dword:\n";
    QTest::newRow("hex single digit") << head + "\"a\"=hex:1,02\n";
    QTest::newRow("hex empty byte") << head + "\"a\"=hex:01,,02\n";
    QTest::newRow("hex bad type") << head + "\"a\"=hex(1x):00\n";
    // The backslash promises a continuation line, but the file ends there.
    QTest::newRow("hex continued at the end") << head + "\"a\"=hex:01,\\";
    // In this format a minus sign asks for the value's removal, which a document of stored values
    // has no way to hold.
    QTest::newRow("deletion") << head + "\"a\"=-\n";
    QTest::newRow("unknown type") << head + "\"a\"=qword:1\n";
    QTest::newRow("unquoted name") << head + "a=dword:00000001\n";
    QTest::newRow("no equals sign") << head + "\"a\" dword:00000001\n";
    QTest::newRow("key not closed") << head + "[HKEY_CURRENT_USER\n";
    // The null is added as a single character, because a string literal given without a length
    // would end at it.
    QTest::newRow("null in a name") << head + "\"a" + '\0' + "b\"=dword:00000001\n";
    QTest::newRow("invalid UTF-8") << head + "\"a\xff\"=dword:00000001\n";
    // These three bytes would decode to U+D800, a surrogate, which UTF-8 does not allow.
    QTest::newRow("UTF-8 surrogate") << head + "\"a\xed\xa0\x80\"=dword:00000001\n";
    // After the two bytes of the byte order mark come one whole unit and a single left-over byte.
    QTest::newRow("odd UTF-16") << QByteArray("\xff\xfeW\0x", 5);
    QTest::newRow("stray line") << head + "hello\n";
    // Every whole file ends with a line end.
    QTest::newRow("cut inside the last value") << head + "\"10.3\"=dword:0000000";
    // The value looks complete, but without a line end it cannot be told from one that was cut
    // short.
    QTest::newRow("last line without its end") << head + "\"a\"=\"x\"";
}

// A file that is not understood completely is not read at all, so that it is
// never replaced with less than it held.
void tst_RegFormat::rejects()
{
    QFETCH(QByteArray, file);
    // An empty document would dump as an empty string and fail here, so this asks for a refusal
    // and not merely for no keys.
    QCOMPARE(dump(parse(file)), QByteArray("<no document>"));
}

QTEST_GUILESS_MAIN(tst_RegFormat)
#include "tst_regformat.moc"
