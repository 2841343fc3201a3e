// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class TopTenModel;

// The score entry at a game's end, given the status bar's points and level
// texts: a score that beats an entry is inserted at its rank, the rows below
// move down one place (the last drops out), and the player is asked for a
// first name (at most 255 UTF-16 units, never half a character; trimmed;
// empty on cancel). EConvertError leaves the table as it was. When the
// program ends while the prompt is open, nobody named the entry and the table
// is put back as it was.
void CheckScore(TopTenModel &topTen, const QString &pointsText, const QString &levelText);
