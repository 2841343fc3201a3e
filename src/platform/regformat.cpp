// SPDX-License-Identifier: MIT
#include "regformat.h"

#include <QFile>
#include <QFileDevice>
#include <QHash>
#include <QStringDecoder>

#include <algorithm>

namespace Platform::RegFormat {

namespace {

// Converts between the bytes of a .reg file, an in-memory Document of keys and values, and the
// flat map that QSettings works with. parse() decodes the bytes, joins continued lines and feeds a
// Merger, which folds keys and values that differ only in letter case into one; print() is the way
// back. readSettings() and writeSettings() chain these with toSettingsMap() and fromSettingsMap(),
// and settingsFormat() registers the pair with QSettings. Bad input or unwritable data makes the
// whole conversion fail, through an empty optional or false, instead of giving a partial result.
const QLatin1StringView Header("Windows Registry Editor Version 5.00");
// regedit's width for hex data: a line is broken once it reaches this many
// characters (the continuation starts with two blanks).
constexpr int HexLineWidth = 77;

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Moves both ends inwards. The result is a view into the caller's text, so that text must outlive
// it; a text of blanks gives an empty view.
QStringView trimBlanks(QStringView s)
{
    qsizetype first = 0;
    qsizetype last = s.size();
    while (first < last && isBlank(s[first]))
        ++first;
    while (last > first && isBlank(s[last - 1]))
        --last;
    return s.mid(first, last - first);
}

// Gives 0 to 15, or -1 for anything else, so callers must test the sign before they shift the
// result into a number.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// 1 to 8 hexadecimal digits.
std::optional<std::uint32_t> parseHexNumber(QStringView s)
{
    // Eight digits fill the 32 bits exactly; a ninth would push the first one out of the shift
    // below.
    if (s.isEmpty() || s.size() > 8)
        return std::nullopt;
    std::uint32_t n = 0;
    for (QChar c : s) {
        const int d = hexDigit(c);
        if (d < 0)
            return std::nullopt;
        // Each digit moves the earlier ones up by four bits: "1f" gives 1, then 1 * 16 + 15 = 31.
        n = n << 4 | std::uint32_t(d);
    }
    return n;
}

// Line breaks and nulls end a line or a quoted string, and an unpaired
// surrogate has no UTF-8 form: such names cannot be written, and such texts
// go to the hex form.
bool fitsQuoted(QStringView s)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'\0' || c == u'\r' || c == u'\n')
            return false;
        if (c.isHighSurrogate()) {
            if (i + 1 == s.size() || !s[i + 1].isLowSurrogate())
                return false;
            // Steps over the low half of a valid pair, which the next round would otherwise take
            // for an unpaired one.
            ++i;
        } else if (c.isLowSurrogate()) {
            return false;
        }
    }
    return true;
}

// Builds each character from two bytes, whatever the byte order of the machine: 41 00 in
// little-endian and 00 41 in big-endian order both give "A". The halved size drops an odd last
// byte.
QString utf16FromBytes(QByteArrayView bytes, bool littleEndian)
{
    QString text(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Without uchar, a byte from 0x80 up could be negative and spoil the upper bits when the
        // two are combined.
        const auto lo = uchar(bytes[2 * i + (littleEndian ? 0 : 1)]);
        const auto hi = uchar(bytes[2 * i + (littleEndian ? 1 : 0)]);
        text[i] = QChar(char16_t(hi << 8 | lo));
    }
    return text;
}

// Low byte first on every machine, as hex data holds texts: U+20AC becomes ac 20. No terminating
// null is added; print() does that.
QByteArray utf16LeBytes(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xff));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// The byte order mark chooses the encoding: ff fe is little-endian UTF-16, fe ff big-endian, and
// everything else is read as UTF-8, with or without its own mark.
std::optional<QString> decodeFile(const QByteArray &data)
{
    if (data.startsWith("\xff\xfe") || data.startsWith("\xfe\xff")) {
        // The mark takes two bytes, so an odd total means that the last character is cut in half.
        if (data.size() % 2 != 0)
            return std::nullopt;
        return utf16FromBytes(QByteArrayView(data).sliced(2), data.startsWith("\xff\xfe"));
    }
    QByteArrayView body(data);
    if (body.startsWith("\xef\xbb\xbf"))
        body = body.sliced(3);
    // The one allowed mark is already gone. A further one is kept as a character, so that the
    // comparison below sees the same bytes.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder(body);
    // Only what encodes back to the same bytes was read without loss.
    if (decoder.hasError() || text.toUtf8() != body.toByteArray())
        return std::nullopt;
    return text;
}

// A quoted name or text from s[pos] (the opening quote); regedit escapes only
// the backslash and the quote. Leaves pos after the closing quote.
std::optional<QString> parseQuoted(QStringView s, qsizetype &pos)
{
    Q_ASSERT(s[pos] == u'"');
    QString out;
    // The increment at the start skips the opening quote. Running off the end of the line means
    // that the closing quote is missing, which fails.
    for (++pos; pos < s.size(); ++pos) {
        const QChar c = s[pos];
        if (c == u'"') {
            ++pos;
            return out;
        }
        if (c == u'\\') {
            // A backslash before any other character, or at the very end, is refused rather than
            // taken literally. The input "a\\b\"c" yields a\b"c.
            if (pos + 1 == s.size() || (s[pos + 1] != u'\\' && s[pos + 1] != u'"'))
                return std::nullopt;
            ++pos;
            out.append(s[pos]);
        } else {
            out.append(c);
        }
    }
    return std::nullopt;
}

// "xx,xx,..." with an optional comma at the end.
std::optional<QByteArray> parseHexBytes(QStringView s)
{
    QByteArray bytes;
    s = trimBlanks(s);
    // Nothing after the colon is valid data of zero bytes, not an error.
    if (s.isEmpty())
        return bytes;
    const auto parts = s.split(u',');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QStringView part = trimBlanks(parts[i]);
        // Splitting "01,02," gives "01", "02" and an empty part. Only such an empty part at the
        // end is let through; "01,,02" fails on the size check.
        if (part.isEmpty() && i == parts.size() - 1 && i > 0)
            break;
        if (part.size() != 2)
            return std::nullopt;
        const int hi = hexDigit(part[0]);
        const int lo = hexDigit(part[1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        bytes.append(char(hi << 4 | lo));
    }
    return bytes;
}

// The data after "=", continuation lines already joined.
std::optional<Value> parseData(const QString &name, QStringView data)
{
    if (data.startsWith(u'"')) {
        qsizetype pos = 0;
        auto text = parseQuoted(data, pos);
        // Anything left after the closing quote makes the line invalid. The caller has already
        // trimmed blanks.
        if (!text || pos != data.size())
            return std::nullopt;
        return Value::makeText(name, *text);
    }
    if (data.startsWith(u"dword:", Qt::CaseInsensitive)) {
        const auto n = parseHexNumber(data.sliced(6));
        if (!n)
            return std::nullopt;
        // The 32 bits are kept and only read as signed: dword:ffffffff becomes -1, which print()
        // turns back into ffffffff.
        return Value::makeDword(name, std::int32_t(*n));
    }
    if (!data.startsWith(u"hex", Qt::CaseInsensitive))
        return std::nullopt;
    data = data.sliced(3);
    // Plain "hex:" has no type number and stands for RegBinary; "hex(7):" carries its type in
    // hexadecimal between the parentheses.
    std::uint32_t type = RegBinary;
    if (data.startsWith(u'(')) {
        const qsizetype close = data.indexOf(u')');
        if (close < 0)
            return std::nullopt;
        // Empty parentheses fail here too, as parseHexNumber() wants at least one digit.
        const auto n = parseHexNumber(data.sliced(1, close - 1));
        if (!n)
            return std::nullopt;
        type = *n;
        data = data.sliced(close + 1);
    }
    if (!data.startsWith(u':'))
        return std::nullopt;
    const auto bytes = parseHexBytes(data.sliced(1));
    if (!bytes)
        return std::nullopt;
    // regedit writes a text in hex form with its terminating null, and some
    // tools write dwords in hex form: both are read as what they are.
    if (type == RegSz && bytes->size() % 2 == 0 && bytes->endsWith(QByteArrayView("\0\0", 2)))
        return Value::makeText(name, utf16FromBytes(QByteArrayView(*bytes).chopped(2), true));
    if (type == RegDword && bytes->size() == 4) {
        std::uint32_t n = 0;
        // The lowest byte is stored first, so the loop starts from the last one: 2a 00 00 00 gives
        // 42. A dword of any other length stays binary.
        for (int i = 3; i >= 0; --i)
            n = n << 8 | uchar((*bytes)[i]);
        return Value::makeDword(name, std::int32_t(n));
    }
    return Value::makeBinary(name, type, *bytes);
}

// Used as a hash key for lookups in Merger; the spelling that is stored and printed stays as it
// was written.
QString foldedName(const QString &name)
{
    return name.toCaseFolded();
}

// Keeps the first appearance of a key or value and lets later data win.
class Merger
{
public:
    explicit Merger(Document &document)
        : m_document(document)
    {
    }

    // Selects the key for the setValue() calls that follow, adding it if its folded path is new. A
    // key that appears twice in a file is therefore continued, not duplicated.
    Key &key(const QString &path)
    {
        const QString folded = foldedName(path);
        auto it = m_keys.constFind(folded);
        if (it == m_keys.constEnd()) {
            m_document.append(Key{path, {}});
            // Must grow together with the document, since both lists are indexed by the same key
            // position.
            m_values.append(QHash<QString, qsizetype>());
            it = m_keys.insert(folded, m_document.size() - 1);
        }
        m_current = *it;
        return m_document[m_current];
    }

    // Into the key last returned by key().
    void setValue(Value value)
    {
        // Needs an earlier call of key(): m_current starts at -1, which is no valid index.
        Key &k = m_document[m_current];
        QHash<QString, qsizetype> &index = m_values[m_current];
        const QString folded = foldedName(value.name);
        const auto it = index.constFind(folded);
        if (it == index.constEnd()) {
            index.insert(folded, k.values.size());
            k.values.append(std::move(value));
        } else {
            // The first spelling stays while the data is replaced: "Size" set to 1 and then "SIZE"
            // set to 2 leaves "Size" with 2.
            value.name = k.values[*it].name;
            k.values[*it] = std::move(value);
        }
    }

private:
    // Belongs to the caller and must outlive the merger. The indexes below hold positions in it,
    // so it may be sorted only after the last merge.
    Document &m_document;
    // Folded path to position in the document.
    QHash<QString, qsizetype> m_keys;
    // For each key, folded value name to position in its value list.
    QList<QHash<QString, qsizetype>> m_values;
    qsizetype m_current = -1;
};

// The reverse of parseQuoted(). It escapes but does not check: print() first makes sure with
// fitsQuoted() that the text has a quoted form.
QString quoted(const QString &s)
{
    QString out;
    out.reserve(s.size() + 2);
    out.append(u'"');
    for (QChar c : s) {
        if (c == u'\\' || c == u'"')
            out.append(u'\\');
        out.append(c);
    }
    out.append(u'"');
    return out;
}

// regedit's layout of hex data: continued with "\" once a line is full.
void appendHex(QString &line, QString &out, const QByteArray &bytes)
{
    // The name and type before the data count towards the width. After a prefix of 8 characters,
    // 23 bytes of 3 characters each reach 77 and end the line; a continuation starts at 2 and
    // takes 25 bytes.
    qsizetype width = line.size();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        line.append(QString::asprintf("%02x", uint(uchar(bytes[i]))));
        // The last byte gets neither a comma nor a line break, so a continuation mark is always
        // followed by more data. What remains in line is left for print() to finish.
        if (i == bytes.size() - 1)
            break;
        line.append(u',');
        width += 3;
        if (width >= HexLineWidth) {
            out.append(line).append(u"\\\n");
            line = QStringLiteral("  ");
            width = line.size();
        }
    }
}

// Digits of other scripts are left out, because naturalCompare() orders digits by their character
// codes.
bool isAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Case-insensitive, with runs of digits compared as numbers.
int naturalCompare(QStringView a, QStringView b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (isAsciiDigit(a[i]) && isAsciiDigit(b[j])) {
            const qsizetype si = i;
            const qsizetype sj = j;
            while (i < a.size() && isAsciiDigit(a[i]))
                ++i;
            while (j < b.size() && isAsciiDigit(b[j]))
                ++j;
            QStringView da = a.sliced(si, i - si);
            QStringView db = b.sliced(sj, j - sj);
            // Leading zeros do not count, but one digit stays so that "000" still compares as 0.
            while (da.size() > 1 && da[0] == u'0')
                da = da.sliced(1);
            while (db.size() > 1 && db[0] == u'0')
                db = db.sliced(1);
            // Without leading zeros the longer run is the larger number, so "item9" comes before
            // "item10". Nothing is converted to an integer, so a run of any length works.
            if (da.size() != db.size())
                return da.size() < db.size() ? -1 : 1;
            if (const int c = da.compare(db))
                return c < 0 ? -1 : 1;
            // Equal numbers such as "7" and "007" do not decide; the texts after them do. The
            // result can thus be 0 for different names, and the callers break that tie.
            continue;
        }
        const char16_t ca = a[i].toCaseFolded().unicode();
        const char16_t cb = b[j].toCaseFolded().unicode();
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    // One text is used up: the one with something left comes later.
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

// Compares segment by segment, so that a key's subkeys directly follow it. As plain text "A B"
// would come before "A\C", since a blank sorts before a backslash.
bool pathLess(const Key &a, const Key &b)
{
    const auto pa = QStringView(a.path).split(u'\\');
    const auto pb = QStringView(b.path).split(u'\\');
    for (qsizetype i = 0; i < pa.size() && i < pb.size(); ++i) {
        if (const int c = naturalCompare(pa[i], pb[i]))
            return c < 0;
    }
    if (pa.size() != pb.size())
        return pa.size() < pb.size();
    // Paths that differ only in letter case or leading zeros still need a fixed order, as
    // std::sort does not keep equal elements in place.
    return a.path < b.path;
}

bool nameLess(const Value &a, const Value &b)
{
    // The default value, whose name is empty, comes first in its key.
    if (a.name.isEmpty() != b.name.isEmpty())
        return a.name.isEmpty();
    if (const int c = naturalCompare(a.name, b.name))
        return c < 0;
    return a.name < b.name;
}

// Each segment is encoded before joining, so a slash inside a name does not look like a separator:
// A\b/c becomes A/b%2Fc.
QString encodePath(const QString &path)
{
    QStringList segments = path.split(u'\\');
    for (QString &segment : segments)
        segment = encodeSegment(segment);
    return segments.join(u'/');
}

QString decodePath(const QString &group)
{
    // Must split before decoding; the other way round, a decoded %2F would split a name in two.
    QStringList segments = group.split(u'/');
    for (QString &segment : segments)
        segment = decodeSegment(segment);
    return segments.join(u'\\');
}

bool readSettings(QIODevice &device, QSettings::SettingsMap &map)
{
    const auto document = parse(device.readAll());
    if (!document)
        return false;
    // Reached only after a successful parse, so a damaged file leaves the map as it was.
    map = toSettingsMap(*document);
    return true;
}

bool writeSettings(QIODevice &device, const QSettings::SettingsMap &map)
{
    // Null when the device is not a file; the check of the old contents and the final flush are
    // then skipped.
    auto *target = qobject_cast<QFileDevice *>(&device);
    // QSettings writes the keys it holds, which are not the file's contents
    // when the file could not be read, or was read from a cache before it was
    // spoilt: a file that does not parse is never replaced.
    if (target) {
        QFile current(target->fileName());
        if (current.exists() && (!current.open(QIODevice::ReadOnly) || !parse(current.readAll())))
            return false;
    }
    const auto document = fromSettingsMap(map);
    if (!document)
        return false;
    const auto bytes = print(*document);
    // A short write counts as a failure as well.
    if (!bytes || device.write(*bytes) != bytes->size())
        return false;
    // QSaveFile (Qt 6.4) commits even when the buffered data fails to reach
    // the disk at its final flush; flushing here turns that into a failed
    // write, and the old file stays.
    return !target || target->flush();
}

} // namespace

Value Value::makeText(const QString &name, const QString &text)
{
    Value v;
    v.name = name;
    v.kind = Kind::Text;
    v.text = text;
    return v;
}

Value Value::makeDword(const QString &name, std::int32_t dword)
{
    Value v;
    v.name = name;
    v.kind = Kind::Dword;
    v.dword = dword;
    return v;
}

Value Value::makeBinary(const QString &name, std::uint32_t type, const QByteArray &bytes)
{
    Value v;
    v.name = name;
    v.kind = Kind::Binary;
    v.binary = RegFormat::Binary{type, bytes};
    return v;
}

// Compares the one data field that the kind selects. Names must match exactly here, unlike in
// sameName().
bool operator==(const Value &a, const Value &b)
{
    if (a.name != b.name || a.kind != b.kind)
        return false;
    switch (a.kind) {
    case Value::Kind::Text:
        return a.text == b.text;
    case Value::Kind::Dword:
        return a.dword == b.dword;
    case Value::Kind::Binary:
        return a.binary == b.binary;
    }
    return false;
}

std::optional<Document> parse(const QByteArray &data)
{
    const auto text = decodeFile(data);
    if (!text)
        return std::nullopt;
    // The lines are views into the decoded text, which therefore has to live until the end of the
    // function.
    QList<QStringView> lines = QStringView(*text).split(u'\n');
    for (QStringView &line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }

    Document document;
    qsizetype i = 0;
    while (i < lines.size() && trimBlanks(lines[i]).isEmpty())
        ++i;
    // An empty file, or one with nothing but blanks, is an empty document and needs no header.
    if (i == lines.size())
        return document;
    if (trimBlanks(lines[i]) != Header)
        return std::nullopt;

    Merger merger(document);
    bool inKey = false;
    for (++i; i < lines.size(); ++i) {
        const QStringView line = trimBlanks(lines[i]);
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            if (!line.endsWith(u']'))
                return std::nullopt;
            const QString path = line.sliced(1, line.size() - 2).toString();
            // Keeps out paths that print() would refuse, so that what was read can be written
            // again.
            if (!fitsQuoted(path))
                return std::nullopt;
            merger.key(path);
            inKey = true;
            continue;
        }
        // A value before the first key has nowhere to go.
        if (!inKey)
            return std::nullopt;

        QString name;
        qsizetype pos = 0;
        if (line.startsWith(u'@')) {
            pos = 1;
        } else if (line.startsWith(u'"')) {
            // On success pos stands after the closing quote, where the equals sign is looked for.
            auto quotedName = parseQuoted(line, pos);
            // "" names the default value as well as @ does.
            if (!quotedName || !fitsQuoted(*quotedName))
                return std::nullopt;
            name = *quotedName;
        } else {
            return std::nullopt;
        }
        QStringView rest = trimBlanks(line.sliced(pos));
        if (!rest.startsWith(u'='))
            return std::nullopt;
        QString valueData = trimBlanks(rest.sliced(1)).toString();
        // Hex data goes on over lines that end with a backslash.
        if (valueData.startsWith(u"hex", Qt::CaseInsensitive)) {
            // Joins "hex:01,\" and "  02" into "hex:01,02". The index moves along, so the outer
            // loop goes on after the last joined line. A backslash on the last line of the file
            // promises data that does not come, and fails.
            while (valueData.endsWith(u'\\')) {
                valueData.chop(1);
                if (++i == lines.size())
                    return std::nullopt;
                valueData.append(trimBlanks(lines[i]));
            }
        }
        auto value = parseData(name, valueData);
        if (!value)
            return std::nullopt;
        merger.setValue(std::move(*value));
    }
    return document;
}

// Writes in the order given; callers that want a fixed order pass the document through sorted()
// first. One name without a quoted form fails the whole document.
std::optional<QByteArray> print(const Document &document)
{
    QString out;
    out.append(Header).append(u"\n\n");
    for (const Key &key : document) {
        if (!fitsQuoted(key.path))
            return std::nullopt;
        out.append(u'[').append(key.path).append(u"]\n");
        for (const Value &value : key.values) {
            if (!fitsQuoted(value.name))
                return std::nullopt;
            QString line = value.name.isEmpty() ? QStringLiteral("@") : quoted(value.name);
            line.append(u'=');
            switch (value.kind) {
            case Value::Kind::Text:
                if (fitsQuoted(value.text)) {
                    line.append(quoted(value.text));
                } else {
                    line.append(u"hex(1):");
                    // The two zero bytes are the terminating null by which parseData() recognises
                    // the data as text and which it removes again.
                    appendHex(line, out, utf16LeBytes(value.text) + QByteArray(2, '\0'));
                }
                break;
            case Value::Kind::Dword:
                // The unsigned cast gives negative numbers their plain 32-bit form: -1 is written
                // as ffffffff.
                line.append(QString::asprintf("dword:%08x", uint(std::uint32_t(value.dword))));
                break;
            case Value::Kind::Binary:
                if (value.binary.type == RegBinary)
                    line.append(u"hex:");
                else
                    line.append(QString::asprintf("hex(%x):", uint(value.binary.type)));
                appendHex(line, out, value.binary.bytes);
                break;
            }
            out.append(line).append(u'\n');
        }
        out.append(u'\n');
    }
    return out.toUtf8();
}

// Works on its own copy, so the caller's document keeps its order unless it was moved in.
Document sorted(Document document)
{
    std::sort(document.begin(), document.end(), pathLess);
    for (Key &key : document)
        std::sort(key.values.begin(), key.values.end(), nameLess);
    return document;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString encodeSegment(const QString &name)
{
    QString out;
    out.reserve(name.size());
    for (QChar c : name) {
        // The percent sign is encoded too, so that decoding is unambiguous: a name that really
        // contains "%2F" becomes "%252F" and comes back unchanged.
        if (c == u'%')
            out.append(u"%25");
        else if (c == u'/')
            out.append(u"%2F");
        else if (c == u'\\')
            out.append(u"%5C");
        else
            out.append(c);
    }
    return out;
}

QString decodeSegment(const QString &segment)
{
    QString out;
    out.reserve(segment.size());
    for (qsizetype i = 0; i < segment.size(); ++i) {
        // Needs two more characters after the percent sign. An incomplete or non-hexadecimal
        // escape is kept literally, so "100%" decodes to itself.
        if (segment[i] == u'%' && i + 2 < segment.size()) {
            const int hi = hexDigit(segment[i + 1]);
            const int lo = hexDigit(segment[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.append(QChar(char16_t(hi << 4 | lo)));
                i += 2;
                continue;
            }
        }
        out.append(segment[i]);
    }
    return out;
}

QString encodeValueName(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("@");
    QString out = encodeSegment(name);
    // A plain "@" is reserved for the default value, so a real name that starts with it is
    // escaped: "@home" becomes "%40home".
    if (out.startsWith(u'@'))
        out.replace(0, 1, QStringLiteral("%40"));
    return out;
}

QString decodeValueName(const QString &segment)
{
    return segment == u"@" ? QString() : decodeSegment(segment);
}

QSettings::SettingsMap toSettingsMap(const Document &document)
{
    QSettings::SettingsMap map;
    for (const Key &key : document) {
        const QString group = encodePath(key.path) + u'/';
        // Every key gets this entry, so that one without values still appears in the map and is
        // restored by fromSettingsMap().
        map.insert(group + keyMarker(), QString());
        for (const Value &value : key.values) {
            QVariant data;
            switch (value.kind) {
            case Value::Kind::Text:
                data = value.text;
                break;
            case Value::Kind::Dword:
                data = int(value.dword);
                break;
            case Value::Kind::Binary:
                data = QVariant::fromValue(value.binary);
                break;
            }
            map.insert(group + encodeValueName(value.name), data);
        }
    }
    return map;
}

std::optional<Document> fromSettingsMap(const QSettings::SettingsMap &map)
{
    Document document;
    Merger merger(document);
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        // The part after the last slash is the value name, the rest is the key. Slashes inside
        // names are encoded and do not interfere. Without a slash the path is empty.
        const qsizetype slash = it.key().lastIndexOf(u'/');
        const QString last = it.key().sliced(slash + 1);
        // Comes before the marker test, so that a key with nothing but its marker is still
        // created.
        merger.key(decodePath(slash < 0 ? QString() : it.key().first(slash)));
        if (last == keyMarker())
            continue;
        const QString name = decodeValueName(last);
        const QVariant &data = it.value();
        switch (data.typeId()) {
        case QMetaType::Int:
            merger.setValue(Value::makeDword(name, std::int32_t(data.toInt())));
            break;
        case QMetaType::UInt:
            // Keeps the bits of large numbers: 4294967295 is stored as -1.
            merger.setValue(Value::makeDword(name, std::int32_t(data.toUInt())));
            break;
        case QMetaType::QString:
            merger.setValue(Value::makeText(name, data.toString()));
            break;
        default:
            // A variant of any other type, such as a bool, has no form here and fails the whole
            // conversion before anything is written.
            if (data.metaType() != QMetaType::fromType<RegFormat::Binary>())
                return std::nullopt;
            const auto binary = data.value<RegFormat::Binary>();
            merger.setValue(Value::makeBinary(name, binary.type, binary.bytes));
            break;
        }
    }
    // The map is ordered by its encoded names, which is not the natural order wanted in the file.
    return sorted(std::move(document));
}

QSettings::Format settingsFormat()
{
    // Registry names are case-insensitive, but the accessor finds them in any
    // letter case itself: QSettings then keeps every name exactly as written.
    static const QSettings::Format format =
        QSettings::registerFormat(QStringLiteral("reg"), readSettings, writeSettings, Qt::CaseSensitive);
    return format;
}

} // namespace Platform::RegFormat
