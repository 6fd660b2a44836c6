#pragma once
// The jobs a simulator worker plays, as the texts that go over its pipes,
// and how their results are read back and printed. The batch, the level
// check and the cheapest-bridge search all send their work this way.
//
//   play LEVEL CONSTRUCTION [SECONDS]   one run: "play" and a batch line
//   check LEVEL FOLDER                  the whole check of one level
//   site LEVEL                          where beams may go (see LevelSite.h)

#include <string>

#include "scene/LevelRun.h"

// Seconds a run may take when its job does not say.
constexpr double kDefaultRunSeconds = 60.0;

// One run to play.
struct PlayJob {
    int level = 0;
    std::string construction;
    double seconds = kDefaultRunSeconds;
};

// Reads "LEVEL CONSTRUCTION [SECONDS]", fields separated by blanks: LEVEL a
// decimal whole number, SECONDS a number above 0 and at most 3600. False
// with the reason otherwise. The construction itself is checked by the run.
bool parsePlayJob(const std::string& line, PlayJob& job, std::string& error);
std::string playJobText(const PlayJob& job);
// A batch line as a job, checked by the worker that plays it.
std::string batchLineJobText(const std::string& line);
std::string checkJobText(int level, const std::string& solutionsFolder);
std::string siteJobText(int level);

// The worker's side: plays any job text above and returns its result text.
std::string playSimJob(const std::string& job);

// A run's result text: false with the reason when the job could not be
// played (bad input, missing content).
bool readRunResult(const std::string& text, LevelRunResult& result, std::string& error);

// A check job's result: the printed lines, and how many rules are broken.
bool readCheckResult(const std::string& text, std::string& lines, int& broken);

// One run as the --json line prints it (no line break).
std::string runJsonLine(int level, const LevelRunResult& r);
// A batch line that could not be played, as a JSON line of its own.
std::string errorJsonLine(long lineNumber, const std::string& error);

// A whole number written in decimal digits only, within [min, max].
bool parseDecimalInt(const char* text, long min, long max, long& out);
// A finite number within (min, max].
bool parseSeconds(const char* text, double& out);
