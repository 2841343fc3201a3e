// SPDX-License-Identifier: MIT
#pragma once

#include "exception.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

// Helpers shared by the tests of the Top 10 file, its accessor and its load and save.
namespace StoreTest {

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Writes bytes to path, making its folder first.
inline void writeAll(const QString &path, const QByteArray &bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// text as regedit on Windows writes it: UTF-16LE behind a byte-order mark.
inline QByteArray utf16Le(const QString &text)
{
    return QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom).encode(text);
}

// The message of the error of type E that f raises.
template<typename E = Exception, typename F>
QString errorOf(F f)
{
    try {
        f();
    } catch (const E &e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

// Points the store at a fresh config folder; returns the path of its file.
inline QString useConfigFolder(const QTemporaryDir &folder)
{
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path()));
    return folder.filePath(QStringLiteral("Corvane/TwinGlimpse.reg"));
}

} // namespace StoreTest
