// SPDX-License-Identifier: MIT
#include "highscore/scoreentry.h"

#include "platform/conversions.h"
#include "platform/dialogs.h"
#include "highscore/highscoreform.h"
#include "highscore/topten.h"

#include <QCoreApplication>

namespace {

using namespace TopTen;

constexpr int MaxNameLength = 255; // UTF-16 units, as the name prompt counts

// A character that needs two units and gets only the last place is left out
// whole: half of it would be stored as a broken character.
QString limitedName(const QString &answer)
{
    QString name = answer.left(MaxNameLength);
    if (!name.isEmpty() && name.back().isHighSurrogate())
        name.chop(1);
    return name;
}

} // namespace

int TopTenRow(const QStringList &pointsColumn, int score)
{
    int found = -1;
    for (int row = 0; row < pointsColumn.size(); ++row) {
        if (StrToInt(pointsColumn[row]) < score && found < 0)
            found = row;
    }
    return found;
}

void CheckScore(THighScoreForm &form, const QString &pointsText, const QString &levelText)
{
    const int score = StrToInt(pointsText);
    QStringList points;
    for (int row = 0; row < Ranks; ++row)
        points.append(form.cell(PointsColumn, row));
    const int row = TopTenRow(points, score);
    if (row < 0)
        return;

    QList<QStringList> before;
    for (int i = row; i < Ranks; ++i) {
        QStringList cells;
        for (int col = 0; col < Columns; ++col)
            cells << form.cell(col, i);
        before << cells;
    }
    for (int i = Ranks - 2; i >= row; --i) {
        for (int col = 0; col < Columns; ++col)
            form.setCell(col, i + 1, form.cell(col, i));
    }
    form.setCell(PointsColumn, row, pointsText);
    form.setCell(LevelColumn, row, levelText);

    const QString caption = QCoreApplication::translate("CheckScore", "Je komt op plaats %1 in de Top 10").arg(IntToStr(row + 1));
    const QString prompt = QCoreApplication::translate("CheckScore", "Geef je voornaam");
    QString answer;
    if (!Platform::showBox([&] { answer = Platform::dialogs().inputBox(caption, prompt, QString()); })) {
        for (int i = row; i < Ranks; ++i) {
            for (int col = 0; col < Columns; ++col)
                form.setCell(col, i, before[i - row][col]);
        }
        return;
    }
    form.setCell(NameColumn, row, Trim(limitedName(answer)));
}
