// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringEncoder>

// What the tests of the export format and of the stores share: the file's
// header and the Top 10's key. Nothing here needs a POSIX system.
namespace StoreTest {

// The file's first line and the blank line after it, as the store writes them.
inline const QByteArray Header = "Windows Registry Editor Version 5.00\n\n";
// The Top 10's key: as a registry path, and as its line in the file.
inline const QString TgKey = QStringLiteral("\\Software\\Corvane\\TwinGlimpse");
inline const QString TgKeyPath = QStringLiteral("HKEY_CURRENT_USER\\Software\\Corvane\\TwinGlimpse");
inline const QByteArray KeyLine = "[HKEY_CURRENT_USER\\Software\\Corvane\\TwinGlimpse]\n";

// text as regedit on Windows writes it: UTF-16LE behind a byte-order mark.
inline QByteArray utf16Le(const QString &text)
{
    return QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom).encode(text);
}

} // namespace StoreTest
