// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <utility>

// The game's pure calculations, apart from widgets and timers.
namespace GameRules {

// The photographs of a deal, built-in or the player's own; two cards show each.
inline constexpr int PictureCount = 6;
inline constexpr int CardCount = 2 * PictureCount;
inline constexpr int Columns = 4;
inline constexpr int Rows = 3;
static_assert(Columns * Rows == CardCount);
inline constexpr int CardSize = 105;
inline constexpr int CardGap = 10;
inline constexpr int CardPitch = CardSize + CardGap;
inline constexpr int ShuffleSteps = 201;
inline constexpr std::uint8_t AllPairsFound = (1u << PictureCount) - 1; // bit i: photograph i
inline constexpr int NewGamePreview = 5000;
inline constexpr int TimeBarFull = 100;

// Top-left corner of the grid place (column, row) within the board panel.
constexpr int placeLeft(int column) { return CardPitch * column + 10; }
constexpr int placeTop(int row) { return CardPitch * row + 5; }

// Milliseconds between play ticks (and the wrong pair's show time) at a level.
constexpr int playInterval(int level) { return 450 / level + 50; }
// Whole seconds, rounded up, that a time bar at position lasts at a level
// when no wrong pair is turned back.
constexpr int secondsLeft(int position, int level) { return (position * playInterval(level) + 999) / 1000; }
// Preview after a completed deal, with the raised level.
constexpr int previewInterval(int level) { return 3000 / level + 2000; }

// Points a right pair adds.
inline constexpr int RightPairPoints = 10;
// Points after a wrong pair: five fewer, never below 0.
constexpr int pointsAfterWrongPair(int points) { return points - 5 > 0 ? points - 5 : 0; }

// Points a completed deal adds: the time left, plus 500 without a mistake or
// 250 with one.
int dealBonus(int timeLeft, int mistakes);

// points * percent / 100 rounded to the nearest integer, an exact half to the
// even neighbour; exact for every 32-bit point count.
std::int64_t startLevelBonus(std::int32_t points, std::uint16_t percent);

// The message that announces the start-level bonus. Its line breaks are line
// feed before carriage return, the reverse of the usual pair, and part of the text.
QString bonusMessage(std::uint16_t percent, std::int64_t points, std::int64_t bonus);

QString levelMessage(int level);
QString gameOverMessage();

// The 201 pairs of card numbers (0 to 11, drawn uniformly, a before b) that a
// shuffle swaps, drawn from a generator seeded with seed.
std::array<std::pair<int, int>, ShuffleSteps> shuffleDraws(std::uint64_t seed);

} // namespace GameRules
