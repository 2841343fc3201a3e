// SPDX-License-Identifier: MIT
#pragma once

#include "highscore/topten.h"

#include <QTest>

// Rows as failed comparisons print them: "points|name|level".
namespace TopTen {

inline char *toString(const Row &row)
{
    return QTest::toString(row.points + u'|' + row.name + u'|' + row.level);
}

} // namespace TopTen
