// The grid markers and the beams a level brings.

#include "PreplacedBeams.h"
#include "editor_fixture.h"

namespace {
std::vector<engine::Sprite*> gridDots(GameScene* g) {
    std::vector<engine::Sprite*> dots;
    for (engine::Node* n : g->panZoomLayer->getChildren())
        if (auto* s = dynamic_cast<engine::Sprite*>(n); s && s->getFrameName() == "grid.png") dots.push_back(s);
    return dots;
}

// Candidates of a point list that have a length and a span of at most 3.
int spannableCandidates(const std::vector<b2Vec2>& points) {
    int n = 0;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const b2Vec2 d = points[i + 1] - points[i];
        if (d.LengthSquared() > 0.0f && std::fabs(d.x) <= 3.0f && std::fabs(d.y) <= 3.0f) ++n;
    }
    return n;
}
} // namespace

TEST_F(EditorTest, TheGridHasADotPerInnerColumnAndRowAndNoneOnTheTutorialLevels) {
    ASSERT_NE(openLevel(6), nullptr);
    // 27 units wide, rows 8 to 12: columns 1 to 26.
    const auto dots = gridDots(game);
    ASSERT_EQ(dots.size(), 26u * 5u);
    const float k = gm->pixelsPerMeter;
    EXPECT_NEAR(dots.front()->getPosition().x, 1 * k, 1e-3);
    EXPECT_NEAR(dots.front()->getPosition().y, 8 * k, 1e-3);
    EXPECT_NEAR(dots.back()->getPosition().x, 26 * k, 1e-3);
    EXPECT_NEAR(dots.back()->getPosition().y, 12 * k, 1e-3);
    EXPECT_NEAR(dots.front()->getScale() * dots.front()->getContentSize().width, 0.2f * k, 1e-3);
    // A dot and the joint drawn on the same lattice point share one centre.
    int shared = 0;
    for (const Conn* c : game->conns) {
        if (!c->isPreplaced || !c->endMarkerA) continue;
        for (const engine::Sprite* dot : dots)
            if (std::fabs(dot->getPosition().x - c->endA.x * k) < 0.5f * k &&
                std::fabs(dot->getPosition().y - c->endA.y * k) < 0.5f * k) {
                ++shared;
                EXPECT_EQ(dot->getAnchorPoint(), c->endMarkerA->getAnchorPoint());
                EXPECT_NEAR(dot->getPosition().x, c->endMarkerA->getPosition().x, 1e-3);
                EXPECT_NEAR(dot->getPosition().y, c->endMarkerA->getPosition().y, 1e-3);
            }
    }
    EXPECT_GT(shared, 0) << "level 6's truss has joints on grid rows";
    closeLevel();
    for (int level : {1, 2}) {
        ASSERT_NE(openLevel(level), nullptr);
        EXPECT_TRUE(gridDots(game).empty()) << "level " << level;
        closeLevel();
    }
}

TEST_F(EditorTest, AWiderLevelGetsItsColumnsAndRows) {
    ASSERT_NE(openLevel(6), nullptr);
    const size_t before = gridDots(game).size();
    game->levelWidth = 30;
    game->gridBottom = 3;
    game->gridTop = 9;
    game->AddGrid();
    EXPECT_EQ(gridDots(game).size() - before, 29u * 7u);
}

TEST_F(EditorTest, Level44sRoadTableGivesTwelveCandidates) {
    // Until level 44's description exists, from its table alone.
    EXPECT_EQ(spannableCandidates(preplacedRoadPoints(44)), 12);
    EXPECT_EQ(spannableCandidates(preplacedRoadPoints(1)), 2) << "the repeated (9,6) gives none";
    EXPECT_TRUE(preplacedRoadPoints(51).empty());
    EXPECT_TRUE(preplacedSteelPoints(0).empty());
}

TEST_F(EditorTest, PreplacedBeamsComeOnceEachBeforeAnyPlayerBeamAndAreNeverCounted) {
    ASSERT_NE(openLevel(6), nullptr);
    // Rail deck: 6 beams; the truss: 30 candidates, of which the jumps back
    // along the chain are dropped by their span and the rest are unique.
    int rail = 0, wood = 0, highest = 0;
    for (Conn* c : game->conns) {
        if (!c->isPreplaced) continue;
        rail += c->type == RailBeam;
        wood += c->type == WoodBeam;
        highest = std::max(highest, c->placementOrder);
        EXPECT_EQ(beam(c->endA, c->endB), c) << "a beam with these ends came earlier";
    }
    EXPECT_EQ(rail, 6);
    EXPECT_EQ(wood, 24);
    EXPECT_EQ(game->beamsUsed, 0);
    drag({21, 10}, {23, 12});
    EXPECT_EQ(beam({21, 10}, {23, 12})->placementOrder, highest + 1);
}

TEST_F(EditorTest, ACandidateThatRepeatsAStaticOrEarlierBeamIsNotAddedAgain) {
    ASSERT_NE(openLevel(1), nullptr);
    // Level 1's road table repeats the road deck of its description.
    int decks = 0;
    for (Conn* c : game->conns) decks += c->type == RoadBeam;
    EXPECT_EQ(decks, 2);
    const size_t before = game->conns.size();
    game->existingSteelBeams = {{9, 9}, {9, 6}, {6, 6}};
    game->existingWoodBeams.clear();
    game->existingRoadBeams.clear();
    game->existingRailBeams.clear();
    game->LoadExistingConnections();
    EXPECT_EQ(game->conns.size(), before) << "steel over the wood and road beams already there";
}
