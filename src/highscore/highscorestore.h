// SPDX-License-Identifier: MIT
#pragma once

class THighScoreForm;

// The Top 10 table between runs: a registry value a cell (TopTen::valueName)
// under HKEY_CURRENT_USER\Software\Corvane\TwinGlimpse; points and level are
// dwords, first names texts. Errors are the registry's and the conversions'
// (Exception), raised to the caller.

// Fills the grid from the store, column by column and rank by rank; writes
// the default table first when the key is missing (and only then). Defaults
// that cannot be stored are used all the same. When a value cannot be read
// the error is raised, the cells not yet read get the default table's, and
// the save leaves the file alone.
void LoadHighScores(THighScoreForm &form);

// Writes every value back from the grid in the same order; other values
// under the key are left alone. When another program changed the table since
// the load, the rows it added are kept: this run's new rows are inserted into
// the stored table by the score entry's rule and the best ten are written.
// Raises an Exception naming the file when the load failed (nothing is
// written) or the file cannot be written, and why.
void SaveHighScores(const THighScoreForm &form);
