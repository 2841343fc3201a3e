// SPDX-License-Identifier: MIT
#include "game/gamerules.h"

#include <QCoreApplication>

#include <random>

namespace GameRules {

// Works out bonuses, builds the message texts and draws the card pairs for a shuffle, keeping no
// state between calls. The deal bonus adds 500 to the time left for no mistakes and 250 for one:
// 30 left with one mistake gives 280.
int dealBonus(int timeLeft, int mistakes)
{
    return timeLeft + (mistakes == 0 ? 500 : mistakes == 1 ? 250 : 0);
}

// Rounds to the nearest whole point, with halves going to the even neighbour: 50% of 5 is 2, 50%
// of 7 is 4.
std::int64_t startLevelBonus(std::int32_t points, std::uint16_t percent)
{
    const std::int64_t product = std::int64_t(points) * percent; // fits easily in 64 bits
    std::int64_t quotient = product / 100;
    std::int64_t remainder = product % 100;
    // Division truncates towards zero, so -250 gives -2 and -50; this makes it -3 and 50, and the
    // tie then rounds to -2.
    if (remainder < 0) { // round towards minus infinity first, then decide
        quotient -= 1;
        remainder += 100;
    }
    if (remainder > 50 || (remainder == 50 && (quotient & 1) != 0))
        ++quotient;
    return quotient;
}

QString bonusMessage(std::uint16_t percent, std::int64_t points, std::int64_t bonus)
{
    return QCoreApplication::translate("GameRules", "Start niveau bonus %1%\n\r\n\rPunten : %2\n\rBonus : %3\n\rTotaal : %4")
        .arg(QString::number(percent), QString::number(points), QString::number(bonus), QString::number(points + bonus));
}

QString levelMessage(int level)
{
    return QCoreApplication::translate("GameRules", "Je gaat nu naar niveau %1").arg(QString::number(level));
}

QString gameOverMessage()
{
    return QCoreApplication::translate("GameRules", " G a m e   o v e r ! ");
}

// The same seed repeats the same draws with the same standard library. A pair may name one card
// twice.
std::array<std::pair<int, int>, ShuffleSteps> shuffleDraws(std::uint64_t seed)
{
    std::mt19937_64 generator(seed);
    std::uniform_int_distribution<int> card(0, CardCount - 1);
    std::array<std::pair<int, int>, ShuffleSteps> draws;
    for (auto &draw : draws) {
        draw.first = card(generator); // a before b, as two separate draws
        draw.second = card(generator);
    }
    return draws;
}

} // namespace GameRules
