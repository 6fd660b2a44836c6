/*
 * Gathers everything wrong with one level into a LevelCheckResult. checkLevel first applies the
 * rules that need just data: the description text, the schedule row and the pre-placed tables. It
 * then opens the level in a game screen through checkLoaded, and last plays it twice, with the
 * reference beams and with none. Problems are appended as they are found, so one broken rule
 * seldom hides the next. The director and the game manager are shared by the whole program and are
 * changed along the way.
 */
#include "level/LevelCheck.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "LevelDescriptions.h"
#include "VehicleSchedule.h"
#include "editor/ConstructionStore.h"
#include "engine/director.h"
#include "engine/texture.h"
#include "level/LevelRules.h"
#include "level/ShapeDescription.h"
#include "scene/GameScene.h"
#include "state/GameManager.h"

namespace {

// False means the file could not be opened. An empty file gives true and an empty text, which
// validateConstruction then judges.
bool readReference(const std::string& path, std::string& text) {
    std::ifstream in(path);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return true;
}

// The level set up in a game screen the way the game opens it, checked
// before the screen is let go.
void checkLoaded(int level, const LevelRules::PreplacedLists& lists,
                 const std::vector<std::pair<b2Vec2, b2Vec2>>& reference, std::vector<std::string>& problems) {
    std::string error;
    if (!engine::SpriteFrameCache::instance().addSpriteFramesWithFile("ss.plist", &error)) {
        problems.push_back("level " + std::to_string(level) + ": " + error);
        return;
    }
    engine::Director& director = engine::Director::instance();
    director.end();
    // lastPlayedLevel counts from 0, so level 7 is stored as 6. It has to be set before
    // createScene, which takes no level argument.
    GameManager::MyApplication()->lastPlayedLevel = level - 1;
    engine::Scene* scene = GameScene::createScene();
    if (!scene) {
        problems.push_back("level " + std::to_string(level) + ": the game screen could not load it");
        return;
    }
    director.runWithScene(scene);
    // The GameScene is a child of the scene that createScene returns, so it is found by type among
    // the children.
    for (engine::Node* child : scene->getChildren())
        if (auto* game = dynamic_cast<GameScene*>(child)) {
            auto found = LevelRules::checkLoadedLevel(*game, lists, reference);
            problems.insert(problems.end(), found.begin(), found.end());
            found = LevelRules::checkOpeningView(*game);
            problems.insert(problems.end(), found.begin(), found.end());
        }
    director.end();
}

} // namespace

std::string referenceSolutionPath(const std::string& folder, int level) {
    return folder + "/level" + std::to_string(level) + ".txt";
}

LevelCheckResult checkLevel(int level, const std::string& solutionsFolder) {
    LevelCheckResult r;
    r.level = level;
    const std::string text(levelDescriptionText(level));
    if (text.empty()) {
        r.problems.push_back("level " + std::to_string(level) + ": no description");
        return r;
    }
    r.described = true;
    auto add = [&r](const std::vector<std::string>& found) {
        r.problems.insert(r.problems.end(), found.begin(), found.end());
    };
    const std::string here = "level " + std::to_string(level) + ": ";

    add(LevelRules::checkDescription(level, text));
    std::string error;
    // When the text cannot be parsed the width stays 0, which is what stops the check before the
    // runs further down. The parse error itself has already been reported by checkDescription.
    if (auto d = parseShapeDescription(text, error)) r.width = static_cast<int>(d->width);
    r.optimum = GameManager::MyApplication()->getOptimumWoodBeamsUsed(level);
    add(LevelRules::checkScheduleRow(level, scheduleRow(level), hasOwnScheduleRow(level),
                                     LevelRules::markersOf(text)));
    const LevelRules::PreplacedLists lists = LevelRules::preplacedListsOf(level);
    add(LevelRules::checkPreplacedLists(level, lists));

    // A missing or invalid solution leaves r.referenceBeams at -1 and the beam list empty. A valid
    // file without beams gives 0 instead, and is still run.
    std::string construction;
    std::vector<std::pair<b2Vec2, b2Vec2>> referenceBeams;
    const std::string path = referenceSolutionPath(solutionsFolder, level);
    if (!readReference(path, construction)) {
        r.problems.push_back(here + "no reference solution (" + path + ")");
    } else if (!validateConstruction(construction, error)) {
        r.problems.push_back(here + "reference solution: " + error);
        construction.clear();
    } else {
        for (const SavedBeam& b : readConstruction(construction)) referenceBeams.emplace_back(b.a, b.b);
        r.referenceBeams = static_cast<int>(referenceBeams.size());
    }
    // Done even without a reference. The beam list is then empty, and each anchor must be within
    // reach of another joint to pass.
    checkLoaded(level, lists, referenceBeams, r.problems);
    if (!r.width) return r;  // an unreadable description cannot be played

    if (r.referenceBeams >= 0) {
        if (r.referenceBeams > r.optimum)
            r.problems.push_back(here + "reference uses " + std::to_string(r.referenceBeams) +
                                 " beams, more than the optimum");
        // False means the run could not be carried out at all. A run that took place but was lost
        // returns true and is judged by its outcome below.
        if (!runLevel(level, construction, kReferenceRunSeconds, r.reference, error)) {
            r.problems.push_back(here + "reference could not run: " + error);
        } else {
            r.referenceRan = true;
            // A beam can be valid in the file and still be refused by the level, so the number
            // placed is compared with the number read.
            if (r.reference.beamsUsed != r.referenceBeams)
                r.problems.push_back(here + "only " + std::to_string(r.reference.beamsUsed) + " of the " +
                                     std::to_string(r.referenceBeams) + " reference beams could be placed");
            if (r.reference.outcome != LevelRunResult::Outcome::Won)
                r.problems.push_back(here + "reference run " + outcomeName(r.reference.outcome));
            else if (r.reference.stars != 3)
                r.problems.push_back(here + "reference wins " + std::to_string(r.reference.stars) +
                                     " stars, not 3");
        }
    }
    LevelRunResult bare;
    // "END" stands for a construction without beams. Just a win is a problem here; a run that
    // fails to start adds nothing.
    if (runLevel(level, "END", kReferenceRunSeconds, bare, error) && bare.outcome == LevelRunResult::Outcome::Won)
        r.problems.push_back(here + "won with no player beam");
    return r;
}

std::string levelCheckLine(const LevelCheckResult& r) {
    char buf[256];
    if (!r.described) {
        std::snprintf(buf, sizeof buf, "level %2d  no description  BROKEN", r.level);
        return buf;
    }
    std::string reference = "no reference";
    // Three texts are possible: no reference, a reference with its result, or a reference that was
    // read but not run. The outcome, stars and time mean something in the second case alone.
    if (r.referenceBeams >= 0 && r.referenceRan) {
        char run[128];
        std::snprintf(run, sizeof run, "reference %2d beams  %-7s %d stars  %6.2f s", r.referenceBeams,
                      outcomeName(r.reference.outcome), r.reference.stars, r.reference.simulatedSeconds);
        reference = run;
    } else if (r.referenceBeams >= 0) {
        reference = "reference " + std::to_string(r.referenceBeams) + " beams, not run";
    }
    // The padded numbers keep the lines of several levels in columns. snprintf cuts the line at
    // 255 characters rather than writing past buf.
    std::snprintf(buf, sizeof buf, "level %2d  width %2d  optimum %2d  %s  %s", r.level, r.width, r.optimum,
                  reference.c_str(), r.problems.empty() ? "ok" : "BROKEN");
    return buf;
}
