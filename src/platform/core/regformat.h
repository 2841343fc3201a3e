// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>
#include <variant>

// The Windows registry export format ("Windows Registry Editor Version 5.00"),
// used where there is no registry: the high-score key lives in such a file.
// Parse and print are pure so that they can be tested and fuzzed on their own.
namespace Platform::RegFormat {

// Registry value types as their numbers appear in "hex(N):".
enum : std::uint32_t {
    RegSz = 1,
    RegExpandSz = 2,
    RegBinary = 3,
    RegDword = 4,
};

// Data of any type other than text and dword, kept byte for byte.
struct Binary
{
    std::uint32_t type = RegBinary;
    QByteArray bytes;

    friend bool operator==(const Binary &a, const Binary &b) { return a.type == b.type && a.bytes == b.bytes; }
    friend bool operator!=(const Binary &a, const Binary &b) { return !(a == b); }
};

struct Value
{
    QString name; // empty for the key's default value, "@" in the file
    // A text exactly as held (nulls included), a dword (ffffffff is -1), or other data.
    std::variant<QString, std::int32_t, Binary> data;

    friend bool operator==(const Value &a, const Value &b) { return a.name == b.name && a.data == b.data; }
    friend bool operator!=(const Value &a, const Value &b) { return !(a == b); }
};

struct Key
{
    QString path; // as between the brackets: "HKEY_CURRENT_USER\Software\..."
    QList<Value> values; // a key may exist without values

    friend bool operator==(const Key &a, const Key &b) { return a.path == b.path && a.values == b.values; }
    friend bool operator!=(const Key &a, const Key &b) { return !(a == b); }
};

using Document = QList<Key>;

// Reads an export file: UTF-16LE with BOM (as regedit writes it), UTF-16BE
// with BOM, or UTF-8 with or without BOM; CRLF or LF; "\" continues a hex
// line. Registry names are case-insensitive, so a key or value that appears
// again (in any letter case) is merged into its first appearance, later data
// winning as on import. Comment lines are skipped. Returns nothing for
// anything it cannot read completely (a last line without its line end
// included), so that a caller never replaces a file it did not understand.
std::optional<Document> parse(const QByteArray &data);

// Writes UTF-8 with LF line ends in regedit's layout. Texts that a quoted
// string cannot carry (line breaks, nulls, unpaired surrogates) are written
// in regedit's hex(1) form. Returns nothing when a key path or value name
// cannot be written (line breaks, nulls, unpaired surrogates).
std::optional<QByteArray> print(const Document &document);

// Names as the registry compares them.
bool sameName(const QString &a, const QString &b);

} // namespace Platform::RegFormat
