// SPDX-License-Identifier: MIT
#pragma once

#include "highscore/highscoreform.h"
#include "highscore/topten.h"

#include <QStringList>

// The Top 10 grid as rows "points|name|level", rank 1 first.
namespace TopTenTable {

inline void fill(THighScoreForm &form, const QStringList &rows)
{
    for (int row = 0; row < TopTen::Ranks; ++row) {
        const QStringList cells = rows[row].split(u'|');
        for (int col = 0; col < TopTen::Columns; ++col)
            form.setCell(col, row, cells[col]);
    }
}

inline QStringList rows(const THighScoreForm &form)
{
    QStringList rows;
    for (int row = 0; row < TopTen::Ranks; ++row) {
        QStringList cells;
        for (int col = 0; col < TopTen::Columns; ++col)
            cells << form.cell(col, row);
        rows << cells.join(u'|');
    }
    return rows;
}

inline QStringList defaults()
{
    QStringList rows;
    for (int rank = 1; rank <= TopTen::Ranks; ++rank) {
        QStringList cells;
        for (int col = 0; col < TopTen::Columns; ++col)
            cells << TopTen::defaultCell(TopTen::Column(col), rank);
        rows << cells.join(u'|');
    }
    return rows;
}

} // namespace TopTenTable
