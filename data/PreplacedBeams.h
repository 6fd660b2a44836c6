#pragma once
// The beams each level brings: one point list per material, read as a
// polyline. A (0,0) separates chains that would otherwise join.

#include <vector>

#include <box2d/box2d.h>

const std::vector<b2Vec2>& preplacedRoadPoints(int level);
const std::vector<b2Vec2>& preplacedRailPoints(int level);
const std::vector<b2Vec2>& preplacedWoodPoints(int level);
const std::vector<b2Vec2>& preplacedSteelPoints(int level);
