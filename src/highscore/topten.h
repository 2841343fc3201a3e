// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The shape of the Top 10 table and the table a first run starts with, for
// the window's grid, the score entry and the store alike.
namespace TopTen {

constexpr int Ranks = 10;

// The grid's columns; row 0 is rank 1.
enum Column { PointsColumn, NameColumn, LevelColumn };
constexpr int Columns = 3;

// The stored value that holds a cell: rank, a full stop, the column plus one
// ("1.1" to "10.3").
inline QString valueName(int rank, Column column)
{
    return QStringLiteral("%1.%2").arg(rank).arg(int(column) + 1);
}

// 100 points down to 10, no name yet ("..."), level 1.
inline QString defaultCell(Column column, int rank)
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

} // namespace TopTen
