// SPDX-License-Identifier: MIT
#include "fakedialogs.h"
#include "game/photochoice.h"
#include "game/photolibrary.h"
#include "platform/widgets/statusbar.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

// The player's own photos on Windows paths, and where the choice is kept.
class tst_PhotoChoiceWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void chooserStartsInThePicturesFolder();
    void choiceIsKeptInTheRoamingProfileOnly_data();
    void choiceIsKeptInTheRoamingProfileOnly();
    void windowsPathsAreFoundAndKept_data();
    void windowsPathsAreFoundAndKept();

private:
    // Two calls in one test stand for two runs of the program: the second object gets the same
    // widgets but learns the earlier choice from what was kept, through restore().
    std::unique_ptr<PhotoChoice> makeChoice();
    static QString knownFolder(const KNOWNFOLDERID &id);
    QString makeFolder(const QString &name);

    // One folder for the whole run, not per row, so folders made under the same name in several
    // rows are written over with the same six files.
    QTemporaryDir m_photos;
    std::unique_ptr<FakeDialogs> m_dialogs;
    QWidget m_board;
    Platform::StatusBar m_statusBar;
    QAction m_ownItem;
    QAction m_builtInItem;
};

void tst_PhotoChoiceWindows::init()
{
    // A choice kept by an earlier row would otherwise decide where the next one's chooser opens.
    QFile::remove(PhotoChoice::settingsPath());
    m_dialogs = std::make_unique<FakeDialogs>();
}

void tst_PhotoChoiceWindows::cleanup()
{
    // Releasing the fake here means it is gone before init() builds the next. Assigning over a
    // living one would construct the new fake before destroying the old.
    m_dialogs.reset();
}

std::unique_ptr<PhotoChoice> tst_PhotoChoiceWindows::makeChoice()
{
    return std::make_unique<PhotoChoice>(&m_board, &m_statusBar, &m_ownItem, &m_builtInItem);
}

// Asks the shell itself, so that expected paths don't come from the code under test. Gives the
// path with forward slashes, or an empty string if the shell knows no such folder.
QString tst_PhotoChoiceWindows::knownFolder(const KNOWNFOLDERID &id)
{
    PWSTR path = nullptr;
    QString folder;
    // KF_FLAG_DONT_VERIFY gives the path even if the folder doesn't exist. The buffer is the
    // caller's to free whether or not the call succeeds, and freeing null is allowed.
    if (SUCCEEDED(::SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &path)))
        folder = QDir::fromNativeSeparators(QString::fromWCharArray(path));
    ::CoTaskMemFree(path);
    return folder;
}

QString tst_PhotoChoiceWindows::makeFolder(const QString &name)
{
    const QString folder = m_photos.filePath(name);
    QDir().mkpath(folder);
    // Widths 64 to 69 and hues 0 to 300 make six different pictures. The names carry a space and a
    // letter beyond ASCII, so every test that uses the folder covers those too.
    for (int i = 0; i < 6; ++i) {
        QImage image(64 + i, 48, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(i * 60, 200, 200));
        image.save(folder + QStringLiteral("/Foto %1 Ä.png").arg(i));
    }
    return folder;
}

void tst_PhotoChoiceWindows::chooserStartsInThePicturesFolder()
{
    const auto choice = makeChoice();
    choice->chooseFolder();
    QCOMPARE(m_dialogs->folderCaptions.size(), 1);
    // The fake records the caption and the start folder joined by a bar; section 1 is all that
    // follows the first bar.
    const QString start = m_dialogs->folderCaptions.first().section(u'|', 1);
    QCOMPARE(QDir::cleanPath(start).toLower(), QDir::cleanPath(knownFolder(FOLDERID_Pictures)).toLower());
}

static const wchar_t ShellFolders[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

void tst_PhotoChoiceWindows::choiceIsKeptInTheRoamingProfileOnly_data()
{
    QTest::addColumn<QStringList>("unset"); // environment variables the program starts without
    QTest::addColumn<bool>("noKnownFolder"); // the shell cannot say where the roaming folder is
    QTest::newRow("as the user logs on") << QStringList() << false;
    QTest::newRow("without APPDATA") << QStringList{QStringLiteral("APPDATA")} << false;
    QTest::newRow("without APPDATA and USERPROFILE")
        << QStringList{QStringLiteral("APPDATA"), QStringLiteral("USERPROFILE")} << false;
    QTest::newRow("without APPDATA nor a known folder") << QStringList{QStringLiteral("APPDATA")} << true;
}

// The Top 10's key holds the table and nothing else; the choice follows the
// user's roaming profile, in %APPDATA%\Corvane\TwinGlimpse.ini.
void tst_PhotoChoiceWindows::choiceIsKeptInTheRoamingProfileOnly()
{
    QFETCH(QStringList, unset);
    QFETCH(bool, noKnownFolder);

    // Worked out before the environment and the registry are changed, so every row expects the
    // same file as a normal logon.
    const QString expected = knownFolder(FOLDERID_RoamingAppData) + QStringLiteral("/Corvane/TwinGlimpse.ini");
    QList<QPair<QString, QByteArray>> kept;
    for (const QString &name : unset) {
        kept << qMakePair(name, qgetenv(name.toLatin1()));
        qunsetenv(name.toLatin1());
    }
    // Runs on every way out, a failed check or a skip included, so later rows get their variables
    // and shell folder back. It holds kept by reference, which works because kept is declared
    // first and so outlives it.
    const auto restore = qScopeGuard([&kept, noKnownFolder] {
        for (const auto &variable : kept)
            qputenv(variable.first.toLatin1(), variable.second);
        if (noKnownFolder)
            ::RegDeleteKeyValueW(HKEY_CURRENT_USER, ShellFolders, L"AppData");
    });
    if (noKnownFolder) {
        HKEY folders = nullptr;
        // This process's own HKEY_CURRENT_USER (privateregistry_windows.cpp).
        QCOMPARE(::RegCreateKeyExW(HKEY_CURRENT_USER, ShellFolders, 0, nullptr, 0, KEY_WRITE, nullptr, &folders, nullptr),
                 LONG(ERROR_SUCCESS));
        ::RegSetValueExW(folders, L"AppData", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE *>(L""), 2);
        ::RegCloseKey(folders);
        // If the shell still finds the folder, this row would only repeat the one without APPDATA,
        // so it is skipped.
        if (!knownFolder(FOLDERID_RoamingAppData).isEmpty())
            QSKIP("this system knows the roaming folder without its registry entry");
    }
    const QString folder = makeFolder(QStringLiteral("Urlaub"));
    // init() removed the file with the environment intact. This asks for the path again under the
    // row's conditions, so that no leftover file can satisfy the check for existence below.
    QFile::remove(PhotoChoice::settingsPath());
    makeChoice()->choose({folder});

    // The reported path and the file on disk are checked apart: a right path alone doesn't show
    // that anything was written there.
    QCOMPARE(QDir::cleanPath(PhotoChoice::settingsPath()).toLower(), QDir::cleanPath(expected).toLower());
    QVERIFY(QFile::exists(expected));
    HKEY key = nullptr;
    QCOMPARE(::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Corvane\\TwinGlimpse", 0, KEY_READ, &key),
             LONG(ERROR_FILE_NOT_FOUND));

    // The next start's chooser opens where this one chose.
    const auto next = makeChoice();
    next->restore();
    next->chooseFolder();
    QCOMPARE(m_dialogs->folderCaptions.last().section(u'|', 1), QFileInfo(folder).absoluteFilePath());
}

void tst_PhotoChoiceWindows::windowsPathsAreFoundAndKept_data()
{
    QTest::addColumn<QString>("name");   // the folder made under the test's folder
    QTest::addColumn<bool>("native");    // chosen with backslashes
    QTest::addColumn<bool>("longPath");  // chosen through the \\?\ prefix

    QTest::newRow("drive letter") << "Fotos" << false << false;
    QTest::newRow("backslashes") << "Fotos" << true << false;
    QTest::newRow("letters beyond ASCII") << "Ärger ☀ Ελλάδα" << true << false;
    // Backslashes are needed here: behind this prefix Windows takes a path literally and doesn't
    // turn forward slashes round.
    QTest::newRow("long-path prefix") << "Fotos" << true << true;
}

void tst_PhotoChoiceWindows::windowsPathsAreFoundAndKept()
{
    QFETCH(QString, name);
    QFETCH(bool, native);
    QFETCH(bool, longPath);

    QString chosen = makeFolder(name);
    // The rows are about drive-letter paths, and the prefix added below fits only such a path. A
    // temporary folder on a network share would fail here.
    QVERIFY2(chosen.at(1) == u':', qPrintable(chosen));
    if (native)
        chosen = QDir::toNativeSeparators(chosen);
    if (longPath)
        chosen.prepend(QStringLiteral("\\\\?\\"));

    const Photos::Listing listing = Photos::listPhotos({chosen});
    QVERIFY2(listing.error.isEmpty(), qPrintable(listing.error));
    QCOMPARE(listing.files.size(), 6);

    makeChoice()->choose({chosen});
    const auto next = makeChoice();
    next->restore();
    QCOMPARE(next->paths().size(), 1);
    // Canonical paths make the spellings comparable, as the kept path may still have the prefix or
    // backslashes. A path that doesn't exist has an empty canonical form, so this also shows that
    // the kept folder can be found.
    QCOMPARE(QFileInfo(next->paths().first()).canonicalFilePath(), QFileInfo(m_photos.filePath(name)).canonicalFilePath());
}

QTEST_MAIN(tst_PhotoChoiceWindows)
#include "tst_photochoice_windows.moc"
