// SPDX-License-Identifier: MIT
#include "highscore/topten.h"

#include "platform/core/conversions.h"

namespace TopTen {

// Places scores in the ten-row table and supplies its first contents, working on the values passed
// in and keeping no state. insert() asks rowFor() for the place before it shifts the rows. Both
// rely on StrToInt(), so its EConvertError passes through them to the caller.
QString Row::cell(Column column) const
{
    switch (column) {
    case PointsColumn:
        return points;
    case NameColumn:
        return name;
    case LevelColumn:
        break;
    }
    return level;
}

void Row::setCell(Column column, const QString &text)
{
    switch (column) {
    case PointsColumn:
        points = text;
        return;
    case NameColumn:
        name = text;
        return;
    case LevelColumn:
        break;
    }
    level = text;
}

int rowFor(const Table &table, int points)
{
    int found = -1;
    for (int row = 0; row < table.size(); ++row) {
        // The conversion stands before the test of found, so a bad text in a lower row still
        // raises its error before insert() has changed anything.
        if (StrToInt(table[row].points) < points && found < 0)
            found = row;
    }
    return found;
}

int insert(Table &table, const Row &row)
{
    const int at = rowFor(table, StrToInt(row.points));
    if (at < 0)
        return -1;
    const qsizetype size = table.size();
    table.insert(at, row);
    // A score of 95 put into the default table enters at row 1, and this cut removes the row with
    // 10 points.
    table.resize(size);
    return at;
}

QString limitedName(const QString &name)
{
    QString limited = name.left(MaxNameLength);
    // If a surrogate pair fills units 255 and 256, left() keeps only its first half, and 254 units
    // remain.
    if (!limited.isEmpty() && limited.back().isHighSurrogate())
        limited.chop(1);
    return limited;
}

QString valueName(int rank, Column column)
{
    return QStringLiteral("%1.%2").arg(rank).arg(int(column) + 1);
}

QString defaultCell(Column column, int rank)
{
    switch (column) {
    case PointsColumn:
        return QString::number(110 - 10 * rank);
    case NameColumn:
        return QStringLiteral("...");
    case LevelColumn:
        break;
    }
    return QStringLiteral("1");
}

Table defaultTable()
{
    Table table;
    for (int rank = 1; rank <= Ranks; ++rank)
        table.append(Row{defaultCell(PointsColumn, rank), defaultCell(NameColumn, rank), defaultCell(LevelColumn, rank)});
    return table;
}

} // namespace TopTen
