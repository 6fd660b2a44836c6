#pragma once
// The cheapest-bridge search: how few wooden beams win a level. It starts
// from a winning construction (the level's reference), takes beams away
// while the level is still won, then keeps trying the neighbours of the
// cheapest win so far: one or two beams taken away, one legal beam added at
// a joint. Every candidate is a real run of the game screen, played on the
// worker processes.
//
// The search goes in generations: a generation's candidates follow only
// from the seed and what earlier generations found, and all of them are
// played before the next is chosen. So the same seed and the same number of
// generations give the same answer on any number of workers; the time
// budget only decides how many generations there are.

#include <string>
#include <vector>

#include "LevelSite.h"
#include "scene/LevelRun.h"

class WorkerPool;

struct CheapestOptions {
    int level = 0;
    std::string start;             // the construction it starts from; must win
    double budgetSeconds = 60.0;   // wall clock; a generation is not begun past it
    long generations = 0;          // when above 0: exactly this many, whatever the clock
    unsigned long long seed = 1;
    double runSeconds = 0.0;       // a run's limit; 0: from the start's own run
};

struct CheapestWin {
    bool found = false;
    std::vector<GridBeam> beams;
    LevelRunResult run;
    long generation = 0;       // the generation that found it; 0: the start
    double foundAfter = 0.0;   // wall seconds into the search
};

struct CheapestReport {
    std::string error;  // set when the search could not begin
    int optimum = 0;
    int startBeams = 0;
    LevelRunResult startRun;
    CheapestWin cheapest;       // fewest beams, any pins broken
    CheapestWin cheapestClean;  // fewest beams with no pin broken
    double runSeconds = 0.0;
    long generations = 0;
    long runs = 0;
    long timeouts = 0;  // counted as losses
    // One of them to replay, the same for any number of workers: the one
    // of fewest beams, then the first in text order.
    std::string timeoutConstruction;
    bool exhausted = false;  // stopped before the budget: no neighbour left untried
    bool interrupted = false;  // Ctrl-C: what was found before it
    double wallSeconds = 0.0;
};

CheapestReport findCheapestWin(const CheapestOptions& options, WorkerPool& pool);

// The saved-construction text of a list of beams, and back.
std::string constructionText(const std::vector<GridBeam>& beams);
std::vector<GridBeam> beamsOfConstruction(const std::string& text);
