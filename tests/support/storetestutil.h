// SPDX-License-Identifier: MIT
#pragma once

#include "platform/core/exception.h"
#include "regtestutil.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

// Helpers shared by the tests of the Top 10 file, its accessor and its load and save.
namespace StoreTest {

// What a home can hold at a file's name instead of the file.
enum class Planted { Fifo, FullFolder, DanglingLink, LinkToFolder, LinkLoop };

inline void plant(Planted what, const QString &path)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    const QByteArray name = QFile::encodeName(path);
    switch (what) {
    case Planted::Fifo:
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        break;
    case Planted::FullFolder:
        QVERIFY(QDir().mkpath(path));
        QVERIFY(QFile(path + QStringLiteral("/kept")).open(QIODevice::WriteOnly));
        break;
    case Planted::DanglingLink:
        QVERIFY(QFile::link(QStringLiteral("/nonexistent/twinglimpse"), path));
        break;
    case Planted::LinkToFolder:
        QVERIFY(QFile::link(QFileInfo(path).absolutePath(), path));
        break;
    case Planted::LinkLoop:
        QVERIFY(QFile::link(path, path));
        break;
    }
}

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

// Runs f with writes limited to limit bytes per file: running out of room is
// the one write failure that root cannot get past.
template<typename F>
void withFileSizeLimit(rlim_t limit, F f)
{
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit tight = old;
    tight.rlim_cur = limit;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &tight), 0);
    f();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
}

// Runs the current test function again in a child process started through
// wrapper (its program and arguments), with variable set to value so that the
// child knows itself. Returns the child's exit code; output gets what it wrote.
inline int runAgainThrough(const QStringList &wrapper, const char *variable, const QString &value, QByteArray &output)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(variable), value);
    child.setProcessEnvironment(environment);
    // The same row of a table only.
    QString function = QString::fromLatin1(QTest::currentTestFunction());
    if (QTest::currentDataTag())
        function += u':' + QString::fromUtf8(QTest::currentDataTag());
    child.start(wrapper.first(), wrapper.mid(1) + QStringList{QCoreApplication::applicationFilePath(), function});
    const bool finished = child.waitForFinished(60000);
    output = child.readAll();
    return finished && child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
}

} // namespace StoreTest
