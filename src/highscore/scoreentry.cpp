// SPDX-License-Identifier: MIT
#include "highscore/scoreentry.h"

#include "platform/core/conversions.h"
#include "platform/widgets/dialogs.h"
#include "highscore/topten.h"
#include "highscore/toptenmodel.h"

#include <QCoreApplication>

using namespace TopTen;

// A score that earns no row leaves the model untouched, since the insertion is tried on a copy
// first.
void CheckScore(TopTenModel &topTen, const QString &pointsText, const QString &levelText)
{
    const Table before = topTen.table();
    Table table = before;
    const int row = insert(table, Row{pointsText, QString(), levelText});
    if (row < 0)
        return;
    // Until the player names it, the new row shows the name its place held.
    table[row].name = before[row].name;
    topTen.setTable(table);
    // Comes after setTable, so a listener that reads the row aloud finds the new score in it.
    topTen.markEntered(row);

    const QString caption = QCoreApplication::translate("CheckScore", "Je komt op plaats %1 in de Top 10").arg(IntToStr(row + 1));
    const QString prompt = QCoreApplication::translate("CheckScore", "Geef je voornaam");
    QString answer;
    // Holds its own copy of the old table, so an ending while the box is open can take the unnamed
    // row out again.
    const Platform::UndoOnEnding unnamed([&topTen, before] { topTen.setTable(before); });
    if (!Platform::showBox([&] { answer = Platform::dialogs().inputBox(caption, prompt, QString()); })) {
        topTen.setTable(before);
        return;
    }
    // Cut to length first, then trimmed; an empty answer leaves the row without a name.
    topTen.setCell(NameColumn, row, Trim(limitedName(answer)));
}
