// The cost of the game's frame step during a run, against bare Box2D
// stepping the very same bodies and joints.
//
// The bridge: level 6 (a train with its wagon on a rail deck) with its own
// truss plus a dense lattice of player beams, more than 80 beams in all.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/director.h"
#include "engine/texture.h"
#include "physics/Conn.h"
#include "scene/GameScene.h"
#include "scene/LevelRun.h"
#include "state/GameManager.h"

namespace {

// One temporary saved game for the whole benchmark run, gone at its end.
struct Setup {
    Setup() {
        std::string pattern = "/tmp/spanwright-bench-XXXXXX";
        if (::mkdtemp(pattern.data())) {
            dir = pattern;
            ::setenv("SPANWRIGHT_DATA_DIR", dir.c_str(), 1);
        }
        ::setenv("SPANWRIGHT_NO_JAVA", "1", 1);
        engine::SpriteFrameCache::instance().addSpriteFramesWithFile("ss.plist");
    }
    ~Setup() {
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
    std::string dir;
};

void setUp() { static Setup setup; }

GameScene* openHeavyLevel(int& beams) {
    setUp();
    engine::Director::instance().end();
    GameManager* gm = GameManager::MyApplication();
    gm->lastPlayedLevel = 5;  // level 6
    gm->fuel = 100;
    engine::Scene* scene = GameScene::createScene();
    engine::Director::instance().runWithScene(scene);
    engine::Director::instance().advance(0.75);
    GameScene* game = nullptr;
    for (engine::Node* n : scene->getChildren())
        if ((game = dynamic_cast<GameScene*>(n))) break;
    game->beamBudget = 1000;
    // Verticals and diagonals on every whole point of the truss's panels.
    for (int x = 3; x < 21; ++x)
        for (int y = 7; y < 12; ++y) {
            game->addObject(WoodBeam, b2Vec2(x, y), b2Vec2(x + 1, y + 1), true, false);
            game->addObject(WoodBeam, b2Vec2(x, y), b2Vec2(x, y + 1), true, false);
        }
    beams = 0;
    for (Conn* c : game->conns)
        if (!c->isStatic()) ++beams;
    return game;
}

void startRun(GameScene* game) {
    game->sceneMode = 1;
    game->startSimulation();
    game->sceneMode = 0;
    game->stepAccumulator = 0.0;
}

// One frame step of a running level, as the scheduler calls it every 0.02 s;
// with the stress view off (0) and on (1), so both are timed in one run.
void BM_GameTick(benchmark::State& state) {
    int beams = 0;
    GameScene* game = openHeavyLevel(beams);
    game->stressViewOn = state.range(0) != 0;
    startRun(game);
    int ticks = 0;
    for (auto _ : state) {
        game->tick(0.02f);
        if (++ticks == 100 || game->sceneMode != 0) {  // keep it a running bridge
            state.PauseTiming();
            startRun(game);
            ticks = 0;
            state.ResumeTiming();
        }
    }
    state.counters["beams"] = beams;
    state.counters["vehicles"] = static_cast<double>(game->vehicles.size());
    engine::Director::instance().end();
}
BENCHMARK(BM_GameTick)->ArgName("stress")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Box2D alone: the same world, one step of 0.02 s, no pins checked, no
// vehicle driven, no picture moved.
void BM_BareBox2DStep(benchmark::State& state) {
    int beams = 0;
    GameScene* game = openHeavyLevel(beams);
    startRun(game);
    int steps = 0;
    for (auto _ : state) {
        game->world->Step(0.02f, 8, 3);
        game->world->ClearForces();
        if (++steps == 100) {
            state.PauseTiming();
            startRun(game);
            steps = 0;
            state.ResumeTiming();
        }
    }
    state.counters["beams"] = beams;
    engine::Director::instance().end();
}
BENCHMARK(BM_BareBox2DStep)->Unit(benchmark::kMicrosecond);

// Whole runs through the real game screen: simulated seconds per wall second.
void BM_WholeRunLevel1(benchmark::State& state) {
    setUp();
    double simulated = 0;
    for (auto _ : state) {
        LevelRunResult r;
        std::string error;
        if (!runLevel(1, "12060909:END", 60.0, r, error)) state.SkipWithError(error.c_str());
        simulated += r.simulatedSeconds;
    }
    state.counters["sim_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeRunLevel1)->Unit(benchmark::kMillisecond);

// Box2D alone over the same run: level 1's world with its beam, pins and
// truck, stepped for as many 0.02 s steps as the game's run takes. Nothing
// drives the truck here, so it stands still.
void BM_BareBox2DWholeRunLevel1(benchmark::State& state) {
    setUp();
    LevelRunResult game;
    std::string error;
    if (!runLevel(1, "12060909:END", 60.0, game, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const int steps = static_cast<int>(game.simulatedSeconds / 0.02);
    double simulated = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GameScene* scene = openLevel(1, "12060909:END", error);
        if (!scene) {
            state.SkipWithError(error.c_str());
            break;
        }
        scene->startSimulation();
        state.ResumeTiming();
        for (int i = 0; i < steps; ++i) {
            scene->world->Step(0.02f, 8, 3);
            scene->world->ClearForces();
        }
        simulated += steps * 0.02;
        state.PauseTiming();
        engine::Director::instance().end();
        state.ResumeTiming();
    }
    state.counters["sim_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BareBox2DWholeRunLevel1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
