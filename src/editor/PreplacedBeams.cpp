// The level's own beams: placed through the normal path, never counted,
// saved or deletable.

#include "PreplacedBeams.h"
#include "scene/GameScene.h"

// Appends to the list, so the list must be emptied first, as setExistingConnection does, or a
// second load would double the points.
void GameScene::getRailBeamConnection(int level) {
    const auto& p = preplacedRailPoints(level);
    existingRailBeams.insert(existingRailBeams.end(), p.begin(), p.end());
}
void GameScene::getWoodBeamConnection(int level) {
    const auto& p = preplacedWoodPoints(level);
    existingWoodBeams.insert(existingWoodBeams.end(), p.begin(), p.end());
}
void GameScene::getRoadBeamConnection(int level) {
    const auto& p = preplacedRoadPoints(level);
    existingRoadBeams.insert(existingRoadBeams.end(), p.begin(), p.end());
}
void GameScene::getSteelBeamConnection(int level) {
    const auto& p = preplacedSteelPoints(level);
    existingSteelBeams.insert(existingSteelBeams.end(), p.begin(), p.end());
}

// Only fills the point lists; LoadExistingConnections turns them into beams and so has to run
// afterwards.
void GameScene::setExistingConnection(int level) {
    existingRailBeams.clear();
    getRailBeamConnection(level);
    existingWoodBeams.clear();
    getWoodBeamConnection(level);
    existingRoadBeams.clear();
    getRoadBeamConnection(level);
    existingSteelBeams.clear();
    getSteelBeamConnection(level);
}

void GameScene::LoadExistingConnections() {
    const std::pair<const std::vector<b2Vec2>*, ConnType> lists[] = {
        {&existingRoadBeams, RoadBeam}, {&existingRailBeams, RailBeam},
        {&existingWoodBeams, WoodBeam}, {&existingSteelBeams, SteelBeam}};
    // Neighbouring points are joined in a chain: three points ask for two beams, fewer than two
    // for none. Comparing i + 1 avoids the wraparound that size() - 1 would have on an empty list.
    // These beams take orders too, so undo stops when one of them is the newest.
    for (const auto& [points, type] : lists)
        for (size_t i = 0; i + 1 < points->size(); ++i)
            addObject(type, (*points)[i], (*points)[i + 1], true, true);
}
