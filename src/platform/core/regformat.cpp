// SPDX-License-Identifier: MIT
#include "platform/core/regformat.h"

#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtEndian>

#include <algorithm>

namespace Platform::RegFormat {

namespace {

const QLatin1StringView Header("Windows Registry Editor Version 5.00");
// regedit's width for hex data: a line is broken once it reaches this many
// characters (the continuation starts with two blanks).
constexpr qsizetype HexLineWidth = 77;

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QStringView trimBlanks(QStringView s)
{
    while (!s.isEmpty() && isBlank(s.front()))
        s = s.sliced(1);
    while (!s.isEmpty() && isBlank(s.back()))
        s.chop(1);
    return s;
}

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
    if (s.isEmpty() || s.size() > 8 || std::any_of(s.begin(), s.end(), [](QChar c) { return hexDigit(c) < 0; }))
        return std::nullopt;
    return s.toUInt(nullptr, 16);
}

// Line breaks and nulls end a line or a quoted string, and an unpaired
// surrogate has no UTF-8 form: such names cannot be written, and such texts
// go to the hex form.
bool fitsQuoted(QStringView s)
{
    return s.isValidUtf16() && !s.contains(u'\0') && !s.contains(u'\r') && !s.contains(u'\n');
}

// Every code unit as it is, unpaired surrogates and byte-order marks included.
QString fromUtf16(QByteArrayView bytes, QStringDecoder::Encoding encoding)
{
    return QStringDecoder(encoding, QStringDecoder::Flag::ConvertInitialBom).decode(bytes);
}

std::optional<QString> decodeFile(QByteArrayView data)
{
    if (data.startsWith("\xff\xfe") || data.startsWith("\xfe\xff")) {
        if (data.size() % 2 != 0)
            return std::nullopt;
        return fromUtf16(data.sliced(2), data.startsWith("\xff\xfe") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
    }
    if (data.startsWith("\xef\xbb\xbf"))
        data = data.sliced(3);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder(data);
    // Only what encodes back to the same bytes was read without loss.
    if (decoder.hasError() || text.toUtf8() != data.toByteArray())
        return std::nullopt;
    return text;
}

// A quoted name or text from s[pos] (the opening quote); regedit escapes only
// the backslash and the quote. Leaves pos after the closing quote.
std::optional<QString> parseQuoted(QStringView s, qsizetype &pos)
{
    QString out;
    for (++pos; pos < s.size(); ++pos) {
        if (s[pos] == u'"') {
            ++pos;
            return out;
        }
        if (s[pos] == u'\\' && (++pos == s.size() || (s[pos] != u'\\' && s[pos] != u'"')))
            return std::nullopt;
        out.append(s[pos]);
    }
    return std::nullopt;
}

// "xx,xx,..." with an optional comma at the end.
std::optional<QByteArray> parseHexBytes(QStringView s)
{
    QByteArray bytes;
    const auto parts = trimBlanks(s).split(u',');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QStringView part = trimBlanks(parts[i]);
        if (part.isEmpty() && i == parts.size() - 1)
            break; // nothing at all, or the comma at the end
        if (part.size() != 2 || hexDigit(part[0]) < 0 || hexDigit(part[1]) < 0)
            return std::nullopt;
        bytes.append(char(hexDigit(part[0]) << 4 | hexDigit(part[1])));
    }
    return bytes;
}

// The data after "=", continuation lines already joined.
std::optional<Value> parseData(const QString &name, QStringView data)
{
    if (data.startsWith(u'"')) {
        qsizetype pos = 0;
        auto text = parseQuoted(data, pos);
        if (!text || pos != data.size())
            return std::nullopt;
        return Value{name, *text};
    }
    if (data.startsWith(u"dword:", Qt::CaseInsensitive)) {
        const auto n = parseHexNumber(data.sliced(6));
        if (!n)
            return std::nullopt;
        return Value{name, std::int32_t(*n)};
    }
    if (!data.startsWith(u"hex", Qt::CaseInsensitive))
        return std::nullopt;
    data = data.sliced(3);
    std::uint32_t type = RegBinary;
    if (data.startsWith(u'(')) {
        const qsizetype close = data.indexOf(u')');
        const auto n = close < 0 ? std::nullopt : parseHexNumber(data.sliced(1, close - 1));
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
        return Value{name, fromUtf16(QByteArrayView(*bytes).chopped(2), QStringDecoder::Utf16LE)};
    if (type == RegDword && bytes->size() == 4)
        return Value{name, qFromLittleEndian<std::int32_t>(bytes->constData())};
    return Value{name, Binary{type, *bytes}};
}

// Keeps the first appearance of a key or value and lets later data win.
class Merger
{
public:
    explicit Merger(Document &document)
        : m_document(document)
    {
    }

    void openKey(const QString &path)
    {
        const QString folded = path.toCaseFolded();
        if (!m_keys.contains(folded)) {
            m_keys.insert(folded, m_document.size());
            m_document.append(Key{path, {}});
        }
        m_current = m_keys.value(folded);
    }

    // Into the key last opened.
    void setValue(Value value)
    {
        QList<Value> &values = m_document[m_current].values;
        const std::pair index(m_current, value.name.toCaseFolded());
        const auto it = m_values.constFind(index);
        if (it == m_values.constEnd()) {
            m_values.insert(index, values.size());
            values.append(std::move(value));
        } else {
            value.name = values[*it].name;
            values[*it] = std::move(value);
        }
    }

private:
    Document &m_document;
    QHash<QString, qsizetype> m_keys;
    QHash<std::pair<qsizetype, QString>, qsizetype> m_values;
    qsizetype m_current = -1;
};

QString quoted(QString s)
{
    s.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return u'"' + s + u'"';
}

// regedit's layout of hex data: a line that reaches HexLineWidth after a
// comma goes on, after a backslash, on the next line.
void appendHex(QString &out, qsizetype lineStart, const QByteArray &bytes)
{
    const QString hex = QString::fromLatin1(bytes.toHex(','));
    qsizetype width = out.size() - lineStart;
    qsizetype pos = 0;
    for (;;) {
        // Whole "xx," groups up to the first one that reaches the width.
        const qsizetype take = std::max<qsizetype>(1, (HexLineWidth - width + 2) / 3) * 3;
        if (pos + take >= hex.size())
            break;
        out.append(QStringView(hex).sliced(pos, take)).append(u"\\\n  ");
        pos += take;
        width = 2;
    }
    out.append(QStringView(hex).sliced(pos));
}

} // namespace

std::optional<Document> parse(const QByteArray &data)
{
    const auto text = decodeFile(data);
    if (!text)
        return std::nullopt;
    // Every line of a whole file ends with a line end: a last line without
    // one was cut short, perhaps inside its value ("10.3" read as 0).
    if (!text->isEmpty() && !text->endsWith(u'\n'))
        return std::nullopt;
    QList<QStringView> lines = QStringView(*text).split(u'\n');
    for (QStringView &line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }

    Document document;
    qsizetype i = 0;
    while (i < lines.size() && trimBlanks(lines[i]).isEmpty())
        ++i;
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
            if (!fitsQuoted(path))
                return std::nullopt;
            merger.openKey(path);
            inKey = true;
            continue;
        }
        if (!inKey)
            return std::nullopt;

        QString name;
        qsizetype pos = 0;
        if (line.startsWith(u'@')) {
            pos = 1;
        } else if (line.startsWith(u'"')) {
            auto quotedName = parseQuoted(line, pos);
            // "" names the default value as well as @ does.
            if (!quotedName || !fitsQuoted(*quotedName))
                return std::nullopt;
            name = *quotedName;
        } else {
            return std::nullopt;
        }
        const QStringView rest = trimBlanks(line.sliced(pos));
        if (!rest.startsWith(u'='))
            return std::nullopt;
        QString valueData = trimBlanks(rest.sliced(1)).toString();
        // Hex data goes on over lines that end with a backslash.
        if (valueData.startsWith(u"hex", Qt::CaseInsensitive)) {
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

std::optional<QByteArray> print(const Document &document)
{
    QString out = Header + QStringLiteral("\n\n");
    for (const Key &key : document) {
        if (!fitsQuoted(key.path))
            return std::nullopt;
        out.append(u'[').append(key.path).append(u"]\n");
        for (const Value &value : key.values) {
            if (!fitsQuoted(value.name))
                return std::nullopt;
            const qsizetype lineStart = out.size();
            out.append(value.name.isEmpty() ? QStringLiteral("@") : quoted(value.name)).append(u'=');
            if (const auto *text = std::get_if<QString>(&value.data)) {
                if (fitsQuoted(*text)) {
                    out.append(quoted(*text));
                } else {
                    out.append(u"hex(1):");
                    QByteArray bytes = QStringEncoder(QStringEncoder::Utf16LE).encode(*text);
                    appendHex(out, lineStart, bytes.append(2, '\0'));
                }
            } else if (const auto *dword = std::get_if<std::int32_t>(&value.data)) {
                out.append(QString::asprintf("dword:%08x", uint(*dword)));
            } else {
                const auto &binary = std::get<Binary>(value.data);
                out.append(binary.type == RegBinary ? QStringLiteral("hex:") : QString::asprintf("hex(%x):", uint(binary.type)));
                appendHex(out, lineStart, binary.bytes);
            }
            out.append(u'\n');
        }
        out.append(u'\n');
    }
    return out.toUtf8();
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace Platform::RegFormat
