#pragma once
// spanwright-sim --batch FILE: one run a line, "LEVEL CONSTRUCTION [SECONDS]",
// played on worker processes; one JSON line a job, in input order. Blank
// lines and lines starting with '#' are no jobs.

#include <cstdio>
#include <string>

// The exit status after Ctrl-C, as a shell gives it.
constexpr int kInterruptedStatus = 130;

// Reads every line of `in` (at most `maxLineBytes` a line; a longer one is a
// bad line), plays them on `jobs` workers and prints to `out`. Returns 0
// when every line was played, 3 when any could not be, kInterruptedStatus
// when it was interrupted (the lines before are printed).
int runBatch(std::FILE* in, std::FILE* out, int jobs, size_t maxLineBytes);
