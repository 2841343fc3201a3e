// SPDX-License-Identifier: MIT
#include "highscorestore.h"

#include "conversions.h"
#include "highscoreform.h"
#include "registry.h"

#include <QString>

namespace {

const QString HighScoreKey = QStringLiteral("\\Software\\Corvane\\TwinGlimpse");
constexpr int Ranks = 10;

enum Field { PointsField = 1, NameField = 2, LevelField = 3 };

const QString DefaultName = QStringLiteral("...");
constexpr int DefaultLevel = 1;

int defaultPoints(int rank)
{
    return 110 - 10 * rank;
}

QString valueName(int rank, Field field)
{
    return QStringLiteral("%1.%2").arg(rank).arg(int(field));
}

int column(Field field)
{
    return int(field) - 1;
}

} // namespace

void LoadHighScores(THighScoreForm &form)
{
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
        form.setCell(column(PointsField), rank - 1, IntToStr(registry.ReadInteger(valueName(rank, PointsField))));
    for (int rank = 1; rank <= Ranks; ++rank)
        form.setCell(column(NameField), rank - 1, registry.ReadString(valueName(rank, NameField)));
    for (int rank = 1; rank <= Ranks; ++rank)
        form.setCell(column(LevelField), rank - 1, IntToStr(registry.ReadInteger(valueName(rank, LevelField))));
    registry.CloseKey();
}

void SaveHighScores(const THighScoreForm &form)
{
    Platform::Registry registry;
    // Whether the key could be opened shows at the first write.
    registry.OpenKey(HighScoreKey, true);
    for (int rank = 1; rank <= Ranks; ++rank)
        registry.WriteInteger(valueName(rank, PointsField), StrToInt(form.cell(column(PointsField), rank - 1)));
    for (int rank = 1; rank <= Ranks; ++rank)
        registry.WriteString(valueName(rank, NameField), form.cell(column(NameField), rank - 1));
    for (int rank = 1; rank <= Ranks; ++rank)
        registry.WriteInteger(valueName(rank, LevelField), StrToInt(form.cell(column(LevelField), rank - 1)));
    registry.CloseKey();
}
