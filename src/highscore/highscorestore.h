// SPDX-License-Identifier: MIT
#pragma once

class THighScoreForm;

// The Top 10 table between runs: thirty registry values "1.1" to "10.3"
// (rank, a full stop, the grid column plus one) under
// HKEY_CURRENT_USER\Software\Corvane\TwinGlimpse; points and level are
// dwords, first names texts. Errors are the registry's and the conversions'
// (Exception), raised to the caller.

// Fills the grid from the store, column by column and rank by rank; writes
// the default table first when the key is missing (and only then).
void LoadHighScores(THighScoreForm &form);

// Writes all thirty values back from the grid in the same order; other values
// under the key are left alone.
void SaveHighScores(const THighScoreForm &form);
