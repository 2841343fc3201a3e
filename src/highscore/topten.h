// SPDX-License-Identifier: MIT
#pragma once

#include "platform/core/inputlimits.h"

#include <QList>
#include <QString>

// The Top 10 table: its shape, its rows, the rule that places a score, and
// the table a first run starts with, for the window's grid, the score entry
// and the store alike. TopTenModel holds the one copy while the program runs;
// a Table is read from it and written back to it.
namespace TopTen {

constexpr int Ranks = 10;

// The table's columns; row 0 is rank 1.
enum Column { PointsColumn, NameColumn, LevelColumn };
constexpr int Columns = 3;

// As many UTF-16 units as the name prompt takes.
constexpr int MaxNameLength = Platform::InputBoxMaxLength;

// One rank: texts as the grid shows them; points and level decimal.
struct Row
{
    QString points;
    QString name;
    QString level;

    QString cell(Column column) const;
    void setCell(Column column, const QString &text);

    friend bool operator==(const Row &a, const Row &b)
    {
        return a.points == b.points && a.name == b.name && a.level == b.level;
    }
    friend bool operator!=(const Row &a, const Row &b) { return !(a == b); }
};

using Table = QList<Row>;

// The row a score takes in table (rank 1 first): the first row with strictly
// fewer points, so that an equal score stands below the older entry; -1 when
// it beats none. Every row is converted with StrToInt, also after the row is
// found, so any row that is not decimal text raises EConvertError.
int rowFor(const Table &table, int points);

// Puts row into a full table at its place by rowFor(): the rows below move
// down one place and the last drops out. Returns the place, or -1 (table
// unchanged) when it beats no row.
int insert(Table &table, const Row &row);

// A name as the table holds it: at most MaxNameLength units, and a character
// that needs two units and gets only the last place is left out whole.
QString limitedName(const QString &name);

// The stored value that holds a cell: rank, a full stop, the column plus one
// ("1.1" to "10.3").
QString valueName(int rank, Column column);

// 100 points down to 10, no name yet ("..."), level 1.
QString defaultCell(Column column, int rank);
Table defaultTable();

} // namespace TopTen
