// SPDX-License-Identifier: MIT
#pragma once

#include "highscore/topten.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

class TopTenModel;

// The Top 10 table between runs: a registry value a cell (TopTen::valueName)
// under HKEY_CURRENT_USER\Software\Corvane\TwinGlimpse; points and level are
// dwords, first names texts. The main window holds one store for its life:
// what the load learnt about the file is what the save at exit goes by.
// Errors are raised to the caller as Exception, with the text to show.
class HighScoreStore
{
    Q_DECLARE_TR_FUNCTIONS(HighScoreStore)

public:
    // Fills the table from the store, column by column and rank by rank;
    // writes the default table first when the key is missing (and only
    // then). Defaults that cannot be stored are used all the same.
    //
    // A file that cannot be read (cut short, damaged, too large to be a
    // Top 10, not a file at all) or whose values cannot be loaded is renamed
    // aside (TwinGlimpse.reg.damaged, never over an earlier one) so that the
    // save can store the table again; the error raised says where it went.
    // The cells the load did not reach get the default table's. Only when
    // the file could not be set aside does the save leave it alone.
    void load(TopTenModel &topTen);

    // Writes every value back from the table in the same order; other values
    // under the key are left alone. When another copy of the game saved
    // since the load, the rows it added are kept: this run's new rows are
    // inserted into the stored table by the score entry's rule and the best
    // ten are written. Raises an Exception naming the file and why when it
    // cannot be written, or when the load's file could not be set aside;
    // also, once the table is stored, when a store broken meanwhile (a file
    // that is no whole export, values that cannot be read as a table) had
    // to be set aside first.
    //
    // On Windows another copy that holds the store's lock for longer than a
    // second or so (it hangs, or was stopped) holds up neither:
    // the load reads the table as it stands, and the save gives up and says
    // "het slot ... blijft bezet"; the rows of that copy and of this run meet
    // at the next save, by the merge above.
    void save(const TopTenModel &topTen);

private:
    bool m_loadFailed = false;
    bool m_loaded = false;
    QByteArray m_snapshot;
    TopTen::Table m_table; // as loaded
};

// Why a file could not be written or read, as the player is told it, from
// an errno value.
QString storeErrorReason(int error);
