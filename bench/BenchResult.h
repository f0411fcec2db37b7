#pragma once

// The one machine-readable line each timed task prints, which bench/run.sh gathers into its
// table, and the server's durability settings the figures were taken under.

#include <QString>

namespace Bench
{

// On a server: "fsync off, synchronous_commit off, full_page_writes off" as it answers `show`;
// on SQLite its journal and synchronous settings. Empty when they cannot be read.
QString durability();

// Writes the settings above as one line: every figure of a run holds only under them.
void printDurability();

// What a task's figure is held against.
struct Baseline {
    double seconds = -1;  // the baseline's seconds; below 0: the same task on SQLite (run.sh)
    double goalRatio = 0; // the figure must stay within this many times the baseline; 0: none
};

// "RESULT<TAB>task<TAB>engine<TAB>seconds<TAB>baseline seconds or SQLite<TAB>goal ratio or -".
void printResult(const QString& task, double seconds, const Baseline& baseline);

} // namespace Bench
