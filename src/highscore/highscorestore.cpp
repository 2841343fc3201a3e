// SPDX-License-Identifier: MIT
#include "highscore/highscorestore.h"

#include "platform/core/conversions.h"
#include "platform/core/exception.h"
#include "highscore/toptenmodel.h"
#include "platform/system/registry.h"
#include "platform/core/version.h"

#include <QCoreApplication>
#include <QString>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>

namespace {

using namespace TopTen;
using Platform::Registry;

// \Software\Corvane\TwinGlimpse: the maker's and the program's names.
const QString HighScoreKey = QStringLiteral("\\Software\\") + QLatin1String(Platform::OrganizationName)
    + QLatin1Char('\\') + QLatin1String(Platform::ApplicationName);

// Points and level are dwords, the name a text.
QString readCell(const Registry &registry, Column column, int rank)
{
    const QString name = valueName(rank, column);
    // A longer name would only make the window slow to show it.
    return column == NameColumn ? limitedName(registry.ReadString(name)) : IntToStr(registry.ReadInteger(name));
}

void writeCell(Registry &registry, Column column, int rank, const QString &text)
{
    const QString name = valueName(rank, column);
    if (column == NameColumn)
        registry.WriteString(name, text);
    else
        registry.WriteInteger(name, StrToInt(text));
}

// The order of every load and save: column by column, rank by rank. The
// error of a failed load or save names the first cell it could not handle.
template<typename F>
void forEachCell(F f)
{
    for (int column = 0; column < Columns; ++column) {
        for (int rank = 1; rank <= Ranks; ++rank)
            f(Column(column), rank);
    }
}

// The table as stored now, or nothing when any of its values cannot be read.
std::optional<Table> storedTable(const Registry &registry)
{
    try {
        Table table(Ranks);
        forEachCell([&](Column column, int rank) { table[rank - 1].setCell(column, readCell(registry, column, rank)); });
        return table;
    } catch (const ERegistryException &) {
        return std::nullopt;
    }
}

// Two copies of the game (at two paths, or started before the other ended)
// each hold the table they loaded; without this the later exit would drop
// the rows the earlier one stored. The rows this run added (those of ours
// that were not loaded) go into the stored table by the score entry's rule.
Table merged(Table stored, Table loaded, const Table &ours)
{
    for (const Row &row : ours) {
        if (!loaded.removeOne(row))
            insert(stored, row);
    }
    return stored;
}

// Why the file at the store's place could not be used.
QString damageReason(const Registry &registry)
{
    switch (registry.damage()) {
    case Registry::Damage::None:
    case Registry::Damage::Malformed:
        break;
    case Registry::Damage::TooLarge:
        return HighScoreStore::tr("het bestand is te groot voor een Top 10");
    case Registry::Damage::NotAFile:
        return HighScoreStore::tr("er staat geen gewoon bestand");
    case Registry::Damage::Unreadable:
        return storeErrorReason(registry.readError());
    }
    return HighScoreStore::tr("het bestand is beschadigd of onvolledig");
}

QString notSaved(const QString &reason)
{
    return HighScoreStore::tr("De Top 10 is niet bewaard in %1: %2.").arg(Registry::fileName(), reason);
}

} // namespace

QString storeErrorReason(int error)
{
    switch (error) {
    case EROFS:
    case EACCES:
    case EPERM:
        return HighScoreStore::tr("de map of het bestand is alleen-lezen");
    case ENOSPC:
    case EDQUOT:
        return HighScoreStore::tr("de schijf is vol");
    case EFBIG:
        return HighScoreStore::tr("het bestand wordt te groot");
    case ENOTDIR:
        return HighScoreStore::tr("er staat een bestand waar een map hoort");
    case EISDIR:
        return HighScoreStore::tr("er staat een map waar het bestand hoort");
    case ELOOP:
        return HighScoreStore::tr("het bestand is een koppeling naar buiten zijn map");
    case EWOULDBLOCK:
        return HighScoreStore::tr("het slot %1 blijft bezet").arg(Registry::lockFileName());
    case EIO:
        return HighScoreStore::tr("de schijf geeft een lees- of schrijffout");
    default:
        return HighScoreStore::tr("systeemfout %1 (%2)").arg(error).arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

void HighScoreStore::load(TopTenModel &topTen)
{
    *this = HighScoreStore();
    std::array<std::array<bool, Ranks>, Columns> filled{};
    Registry registry;
    // Keeps the file's bytes under another name so that the save can store
    // the table again; says where they went, or that the table cannot be kept.
    const auto setAside = [&](const QString &what) {
        int error = 0;
        const QString aside = registry.setAside(&error);
        if (!aside.isEmpty())
            return what + u'\n' + tr("Het oude bestand is bewaard als %1.").arg(aside);
        // ESTALE: another copy of the game stored a new file meanwhile;
        // ENOENT: there was no file to keep.
        m_loadFailed = error != ESTALE && error != ENOENT;
        if (!m_loadFailed)
            return what;
        return what + u'\n' + tr("Het kon niet opzij worden gezet: %1. De Top 10 wordt daarom niet bewaard.").arg(storeErrorReason(error));
    };
    const auto remember = [&] {
        m_loaded = true;
        m_snapshot = registry.snapshot();
        m_table = topTen.table();
    };

    QString notice;
    try {
        if (!registry.OpenKey(HighScoreKey, false)) {
            if (registry.damage() != Registry::Damage::None) {
                notice = setAside(tr("De Top 10 in %1 kon niet worden gelezen: %2.").arg(Registry::fileName(), damageReason(registry)));
                if (m_loadFailed) {
                    topTen.setTable(defaultTable());
                    throw Exception(notice);
                }
            }
            // Once set aside there is no file, or another copy's new one.
            if (!registry.OpenKey(HighScoreKey, false)) {
                // Whether the key could be created shows at the first write.
                registry.OpenKey(HighScoreKey, true);
                forEachCell([&](Column column, int rank) { writeCell(registry, column, rank, defaultCell(column, rank)); });
            }
        }
        forEachCell([&](Column column, int rank) {
            topTen.setCell(column, rank - 1, readCell(registry, column, rank));
            filled[column][rank - 1] = true;
        });
    } catch (const ERegistryException &e) {
        // The cells the load did not reach get the default table's, so that
        // the game can still be played and scored.
        forEachCell([&](Column column, int rank) {
            if (!filled[column][rank - 1])
                topTen.setCell(column, rank - 1, defaultCell(column, rank));
        });
        // As loaded, so that the save keeps the rows of a copy that stored a
        // new file meanwhile.
        remember();
        throw Exception(setAside(e.message()));
    }
    try {
        registry.CloseKey();
    } catch (const ERegistryException &) {
        // Defaults that cannot be stored are played with all the same; the
        // save at exit tries again and says why it cannot.
    }
    remember();
    if (!notice.isEmpty())
        throw Exception(notice);
}

void HighScoreStore::save(const TopTenModel &topTen)
{
    if (m_loadFailed)
        throw Exception(tr("De Top 10 is niet bewaard: het bestand %1 kon niet worden gelezen.").arg(Registry::fileName()));

    Registry registry;
    QString notice;
    // Whether the key could be opened shows at the first write.
    if (!registry.OpenKey(HighScoreKey, true) && registry.damage() != Registry::Damage::None) {
        // Broken since the load: its bytes are kept, the table is stored.
        const QString reason = damageReason(registry);
        int error = 0;
        const QString aside = registry.setAside(&error);
        if (!aside.isEmpty()) {
            notice = tr("De Top 10 is bewaard in %1. Het bestand dat daar stond kon niet worden gelezen (%2) en is bewaard als %3.")
                         .arg(Registry::fileName(), reason, aside);
        }
        // ESTALE: another copy stored a new file meanwhile, merged below.
        if ((aside.isEmpty() && error != ESTALE) || !registry.OpenKey(HighScoreKey, true))
            throw Exception(notSaved(reason));
    }
    Table table = topTen.table();
    if (m_loaded && registry.snapshot() != m_snapshot) {
        if (const auto stored = storedTable(registry))
            table = merged(*stored, m_table, table);
    }
    forEachCell([&](Column column, int rank) { writeCell(registry, column, rank, table[rank - 1].cell(column)); });
    try {
        registry.CloseKey();
    } catch (const ERegistryException &) {
        throw Exception(notSaved(storeErrorReason(registry.storeError())));
    }
    if (!notice.isEmpty())
        throw Exception(notice);
}
