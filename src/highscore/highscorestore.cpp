// SPDX-License-Identifier: MIT
#include "highscorestore.h"

#include "conversions.h"
#include "exception.h"
#include "highscoreform.h"
#include "registry.h"

#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>

namespace {

const QString HighScoreKey = QStringLiteral("\\Software\\Corvane\\TwinGlimpse");
constexpr int Ranks = 10;
constexpr int Columns = 3;

enum Field { PointsField = 1, NameField = 2, LevelField = 3 };

const QString DefaultName = QStringLiteral("...");
constexpr int DefaultLevel = 1;

using Row = std::array<QString, Columns>;
using Table = QList<Row>;

int defaultPoints(int rank)
{
    return 110 - 10 * rank;
}

QString defaultCell(int col, int row)
{
    switch (Field(col + 1)) {
    case PointsField:
        return IntToStr(defaultPoints(row + 1));
    case NameField:
        return DefaultName;
    case LevelField:
        break;
    }
    return IntToStr(DefaultLevel);
}

QString valueName(int rank, Field field)
{
    return QStringLiteral("%1.%2").arg(rank).arg(int(field));
}

int column(Field field)
{
    return int(field) - 1;
}

Table tableOf(const THighScoreForm &form)
{
    Table table;
    for (int row = 0; row < Ranks; ++row)
        table.append({form.cell(0, row), form.cell(1, row), form.cell(2, row)});
    return table;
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
        for (int rank = 1; rank <= Ranks; ++rank) {
            table[rank - 1] = {IntToStr(registry.ReadInteger(valueName(rank, PointsField))),
                               registry.ReadString(valueName(rank, NameField)),
                               IntToStr(registry.ReadInteger(valueName(rank, LevelField)))};
        }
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
        const int points = StrToInt(row[0]);
        qsizetype at = 0;
        while (at < stored.size() && StrToInt(stored[at][0]) >= points)
            ++at;
        stored.insert(at, row);
    }
    stored.resize(Ranks);
    return stored;
}

QString tr(const char *text)
{
    return QCoreApplication::translate("HighScoreStore", text);
}

QString reason(int error)
{
    switch (error) {
    case EROFS:
    case EACCES:
    case EPERM:
        return tr("de map of het bestand is alleen-lezen");
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return tr("de schijf is vol");
    case EFBIG:
        return tr("het bestand wordt te groot");
    case ENOTDIR:
        return tr("er staat een bestand waar een map hoort");
    case EBUSY:
        return tr("het slot %1 blijft bezet").arg(Platform::Registry::lockFileName());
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
    const auto setCell = [&](Field field, int rank, const QString &text) {
        form.setCell(column(field), rank - 1, text);
        filled[column(field)][rank - 1] = true;
    };

    try {
        Platform::Registry registry;
        if (!registry.OpenKey(HighScoreKey, false)) {
            // Whether the key could be created shows at the first write.
            registry.OpenKey(HighScoreKey, true);
            for (int rank = 1; rank <= Ranks; ++rank)
                registry.WriteInteger(valueName(rank, PointsField), defaultPoints(rank));
            for (int rank = 1; rank <= Ranks; ++rank)
                registry.WriteString(valueName(rank, NameField), DefaultName);
            for (int rank = 1; rank <= Ranks; ++rank)
                registry.WriteInteger(valueName(rank, LevelField), DefaultLevel);
        }
        for (int rank = 1; rank <= Ranks; ++rank)
            setCell(PointsField, rank, IntToStr(registry.ReadInteger(valueName(rank, PointsField))));
        for (int rank = 1; rank <= Ranks; ++rank)
            setCell(NameField, rank, registry.ReadString(valueName(rank, NameField)));
        for (int rank = 1; rank <= Ranks; ++rank)
            setCell(LevelField, rank, IntToStr(registry.ReadInteger(valueName(rank, LevelField))));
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
        for (int col = 0; col < Columns; ++col) {
            for (int row = 0; row < Ranks; ++row) {
                if (!filled[col][row])
                    form.setCell(col, row, defaultCell(col, row));
            }
        }
        throw;
    }
}

void SaveHighScores(const THighScoreForm &form)
{
    const LoadedTable *loaded = loadedTable(form);
    if (loaded && loaded->failed) {
        throw Exception(tr("De Top 10 is niet bewaard: het bestand %1 kon niet worden gelezen.")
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
    for (int rank = 1; rank <= Ranks; ++rank)
        registry.WriteInteger(valueName(rank, PointsField), StrToInt(table[rank - 1][column(PointsField)]));
    for (int rank = 1; rank <= Ranks; ++rank)
        registry.WriteString(valueName(rank, NameField), table[rank - 1][column(NameField)]);
    for (int rank = 1; rank <= Ranks; ++rank)
        registry.WriteInteger(valueName(rank, LevelField), StrToInt(table[rank - 1][column(LevelField)]));
    try {
        registry.CloseKey();
    } catch (const ERegistryException &) {
        throw Exception(tr("De Top 10 is niet bewaard in %1: %2.")
                            .arg(Platform::Registry::fileName(), reason(registry.storeError())));
    }
}
