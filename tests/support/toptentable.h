// SPDX-License-Identifier: MIT
#pragma once

#include "highscoreform.h"

#include <QStringList>

// The Top 10 grid as rows "points|name|level", rank 1 first.
namespace TopTenTable {

inline void fill(THighScoreForm &form, const QStringList &rows)
{
    for (int row = 0; row < 10; ++row) {
        const QStringList cells = rows[row].split(u'|');
        for (int col = 0; col < 3; ++col)
            form.setCell(col, row, cells[col]);
    }
}

inline QStringList rows(const THighScoreForm &form)
{
    QStringList rows;
    for (int row = 0; row < 10; ++row)
        rows << form.cell(0, row) + u'|' + form.cell(1, row) + u'|' + form.cell(2, row);
    return rows;
}

inline QStringList defaults()
{
    QStringList rows;
    for (int rank = 1; rank <= 10; ++rank)
        rows << QStringLiteral("%1|...|1").arg(110 - 10 * rank);
    return rows;
}

} // namespace TopTenTable
