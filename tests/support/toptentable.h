// SPDX-License-Identifier: MIT
#pragma once

#include "highscore/topten.h"
#include "highscore/toptenmodel.h"

#include <QTest>

// Rows as failed comparisons print them: "points|name|level".
namespace TopTen {

inline char *toString(const Row &row)
{
    return QTest::toString(row.points + u'|' + row.name + u'|' + row.level);
}

// Cells that do not hold the default table's text.
inline int cellsOtherThanDefault(const TopTenModel &topTen)
{
    const Table defaults = defaultTable();
    const Table table = topTen.table();
    int other = 0;
    for (int row = 0; row < Ranks; ++row) {
        for (int col = 0; col < Columns; ++col)
            other += table[row].cell(Column(col)) == defaults[row].cell(Column(col)) ? 0 : 1;
    }
    return other;
}

} // namespace TopTen
