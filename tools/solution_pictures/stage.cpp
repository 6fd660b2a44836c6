/*
 * Checks a construction, opens its level with it and copies the beams, anchors and scale into a
 * SolutionStage, so that drawing needs no live scene. Once the level is open, every return is
 * preceded by the director's end(), and the copying comes before that because it reads through the
 * scene's pointers. The beams found are then counted against those asked for.
 */
#include "stage.h"

#include "editor/ConstructionStore.h"
#include "engine/director.h"
#include "engine/files.h"
#include "level/LevelCatalogue.h"
#include "physics/Anchor.h"
#include "physics/Conn.h"
#include "scene/GameScene.h"
#include "scene/LevelRun.h"
#include "state/GameManager.h"

bool buildStage(int level, const std::string& construction, SolutionStage& out, std::string& error) {
    out = SolutionStage{};
    out.level = level;
    if (!validateConstruction(construction, error)) return false;
    GameScene* game = openLevel(level, construction, error);
    if (!game) return false;
    out.background = engine::Files::fullPathFor("bgs/bg" + std::to_string(LevelCatalogue::backgroundNumber(level)) + ".jpg");
    if (out.background.empty()) {
        engine::Director::instance().end();
        error = "level " + std::to_string(level) + " has no background picture";
        return false;
    }

    const size_t wanted = readConstruction(construction).size();
    size_t placed = 0;
    for (const Conn* c : game->conns) {
        SolutionStage::Beam beam;
        beam.a = c->endA;
        beam.b = c->endB;
        beam.type = c->type;
        // Beams that are neither preplaced nor static count as the solution's.
        beam.solution = !c->isPreplaced && !c->isStatic();
        beam.thickness = c->thickness;
        if (beam.solution) ++placed;
        out.beams.push_back(beam);
    }
    for (const Anchor* a : game->anchors) out.anchors.push_back(a->position);
    out.pixelsPerMeter = GameManager::MyApplication()->pixelsPerMeter;
    engine::Director::instance().end();
    // With 12 beams wanted and 11 placed, the message says 1 of the 12.
    if (placed != wanted) {
        error = "level " + std::to_string(level) + ": " + std::to_string(wanted - placed) + " of the " +
                std::to_string(wanted) + " beams of the solution were refused by the placement rules";
        return false;
    }
    return true;
}
