// SPDX-License-Identifier: MIT
#include "highscore/highscorestore.h"

#include "platform/conversions.h"
#include "platform/exception.h"
#include "highscore/highscoreform.h"
#include "platform/registry.h"
#include "highscore/topten.h"

#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>

namespace {

using namespace TopTen;

const QString HighScoreKey = QStringLiteral("\\Software\\Corvane\\TwinGlimpse");

using Row = std::array<QString, Columns>;
using Table = QList<Row>;

Table tableOf(const THighScoreForm &form)
{
    Table table(Ranks);
    for (int row = 0; row < Ranks; ++row) {
        for (int col = 0; col < Columns; ++col)
            table[row][col] = form.cell(col, row);
    }
    return table;
}

// Points and level are dwords, the name a text.
QString readCell(const Platform::Registry &registry, Column column, int rank)
{
    const QString name = valueName(rank, column);
    return column == NameColumn ? registry.ReadString(name) : IntToStr(registry.ReadInteger(name));
}

void writeCell(Platform::Registry &registry, Column column, int rank, const QString &text)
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

// What the load learnt about the file, kept with the grid it filled until the
// save at exit.
class LoadedTable : public QObject
{
public:
    explicit LoadedTable(QObject *parent)
        : QObject(parent)
    {
        setObjectName(QStringLiteral("LoadedTable"));
    }

    bool failed = false;
    QByteArray snapshot;
    Table table;
};

LoadedTable *loadedTable(const THighScoreForm &form)
{
    return dynamic_cast<LoadedTable *>(
        form.findChild<QObject *>(QStringLiteral("LoadedTable"), Qt::FindDirectChildrenOnly));
}

// The table as stored now, or nothing when any of its values cannot be read.
std::optional<Table> storedTable(const Platform::Registry &registry)
{
    try {
        Table table(Ranks);
        forEachCell([&](Column column, int rank) { table[rank - 1][column] = readCell(registry, column, rank); });
        return table;
    } catch (const ERegistryException &) {
        return std::nullopt;
    }
}

// The rows this run added (those of ours that were not loaded) go into the
// stored table as the score entry inserts: below every row with as many
// points. The best ten stay.
Table merged(Table stored, Table loaded, const Table &ours)
{
    for (const Row &row : ours) {
        if (loaded.removeOne(row))
            continue;
        const int points = StrToInt(row[PointsColumn]);
        qsizetype at = 0;
        while (at < stored.size() && StrToInt(stored[at][PointsColumn]) >= points)
            ++at;
        stored.insert(at, row);
    }
    stored.resize(Ranks);
    return stored;
}

// The store's messages, under a context of their own in the catalogues.
struct HighScoreStore
{
    Q_DECLARE_TR_FUNCTIONS(HighScoreStore)
};

QString reason(int error)
{
    switch (error) {
    case EROFS:
    case EACCES:
    case EPERM:
        return HighScoreStore::tr("de map of het bestand is alleen-lezen");
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return HighScoreStore::tr("de schijf is vol");
    case EFBIG:
        return HighScoreStore::tr("het bestand wordt te groot");
    case ENOTDIR:
        return HighScoreStore::tr("er staat een bestand waar een map hoort");
    case EBUSY:
        return HighScoreStore::tr("het slot %1 blijft bezet").arg(Platform::Registry::lockFileName());
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

} // namespace

void LoadHighScores(THighScoreForm &form)
{
    delete loadedTable(form);
    auto *loaded = new LoadedTable(&form);
    std::array<std::array<bool, Ranks>, Columns> filled{};

    try {
        Platform::Registry registry;
        if (!registry.OpenKey(HighScoreKey, false)) {
            // Whether the key could be created shows at the first write.
            registry.OpenKey(HighScoreKey, true);
            forEachCell([&](Column column, int rank) { writeCell(registry, column, rank, defaultCell(column, rank)); });
        }
        forEachCell([&](Column column, int rank) {
            form.setCell(column, rank - 1, readCell(registry, column, rank));
            filled[column][rank - 1] = true;
        });
        try {
            registry.CloseKey();
        } catch (const ERegistryException &) {
            // Defaults that cannot be stored are played with all the same; the
            // save at exit tries again and says why it cannot.
        }
        loaded->snapshot = registry.snapshot();
        loaded->table = tableOf(form);
    } catch (...) {
        // The file stays as it is; the cells the load did not reach get the
        // default table's, so that the game can still be played and scored.
        loaded->failed = true;
        forEachCell([&](Column column, int rank) {
            if (!filled[column][rank - 1])
                form.setCell(column, rank - 1, defaultCell(column, rank));
        });
        throw;
    }
}

void SaveHighScores(const THighScoreForm &form)
{
    const LoadedTable *loaded = loadedTable(form);
    if (loaded && loaded->failed) {
        throw Exception(HighScoreStore::tr("De Top 10 is niet bewaard: het bestand %1 kon niet worden gelezen.")
                            .arg(Platform::Registry::fileName()));
    }

    Platform::Registry registry;
    // Whether the key could be opened shows at the first write.
    registry.OpenKey(HighScoreKey, true);
    Table table = tableOf(form);
    if (loaded && registry.snapshot() != loaded->snapshot) {
        // Another copy of the game saved since this one loaded: keep its rows.
        if (const auto stored = storedTable(registry))
            table = merged(*stored, loaded->table, table);
    }
    forEachCell([&](Column column, int rank) { writeCell(registry, column, rank, table[rank - 1][column]); });
    try {
        registry.CloseKey();
    } catch (const ERegistryException &) {
        throw Exception(HighScoreStore::tr("De Top 10 is niet bewaard in %1: %2.")
                            .arg(Platform::Registry::fileName(), reason(registry.storeError())));
    }
}
