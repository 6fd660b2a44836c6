// Drawing beams with one finger: where a drag starts, where its end lands,
// what the preview shows and what gets placed.

#include "editor_fixture.h"
#include "physics/Anchor.h"

namespace {
const b2Vec2 kAnchor(21.0f, 10.0f);  // level 6's right upper anchor
}

// Touches settle on whole units: (21.3, 10.4) starts at the anchor (21, 10), and (22.8, 12.3) ends
// at (23, 12). The edit state is 2 while a beam is drawn and 0 again after the lift.
TEST_F(EditorTest, ADragFromAJointToAPointPlacesAWoodBeam) {
    ASSERT_NE(openLevel(6), nullptr);
    ASSERT_NE(game->touchListener, nullptr);
    const size_t before = game->conns.size();
    // The finger starts near the anchor, not on it: the drag starts there.
    down({21.3f, 10.4f});
    EXPECT_EQ(game->editState, 2);
    EXPECT_EQ(game->dragStart, kAnchor);
    move({22.8f, 12.3f});
    EXPECT_EQ(game->dragEnd, b2Vec2(23, 12));
    EXPECT_TRUE(game->beamPreview->isVisible());
    EXPECT_TRUE(game->dragCursor->isVisible());
    EXPECT_EQ(game->beamPreview->getColor(), engine::Color3B(255, 255, 255)) << "a free end is white";
    up();
    EXPECT_FALSE(game->beamPreview->isVisible());
    EXPECT_EQ(game->editState, 0);
    ASSERT_EQ(game->conns.size(), before + 1);
    Conn* c = beam(kAnchor, {23, 12});
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->type, WoodBeam);
    EXPECT_FALSE(c->isPreplaced);
    EXPECT_EQ(game->beamsUsed, 1);
    EXPECT_TRUE(game->stickySnapArmed);
    EXPECT_EQ(game->dragStart, b2Vec2(23, 12)) << "the next beam starts where this one ended";
}

TEST_F(EditorTest, ATouchTwoUnitsFromEveryJointStartsNoBeamButPans) {
    ASSERT_NE(openLevel(6), nullptr);
    const size_t before = game->conns.size();
    // (23, 10) is 2.0 from the anchor (21, 10), the nearest joint.
    down({23.2f, 10.1f});
    // State 0 means that no beam was begun, so the move and lift that follow have nothing to
    // place.
    EXPECT_EQ(game->editState, 0);
    move({24.0f, 13.0f});
    up();
    EXPECT_EQ(game->conns.size(), before);
}

TEST_F(EditorTest, EqualDistancesPickTheAnchorFirst) {
    ASSERT_NE(openLevel(6), nullptr);
    // (4, 10) is 1 from the anchor (3, 10) and 1 from no other joint but the
    // pre-placed beams' (3, 10) ends, which come after the anchors.
    ASSERT_TRUE(game->checkAnchorConnHit({3.6f, 10.4f}));
    // (3.6, 10.4) settles on (4, 10), and the hit moves the start from there onto the joint
    // itself.
    EXPECT_EQ(game->dragStart, b2Vec2(3, 10));
    EXPECT_EQ(game->snapPoint, b2Vec2(3, 10));
}

// The span clamp moves the end along the line from the start to the finger.
TEST_F(EditorTest, TheSpanClampFollowsTheLineThroughTheFinger) {
    // The start is (5, 5) and the span limit is 3 on each axis. For the finger at (11, 7), x is
    // cut from 6 away to 3, and y shrinks by the same half from 2 to 1, giving (8, 6). For (9,
    // 13), x is cut to 3 away, which leaves y at 8 * 3 / 4 = 6 away; y is not cut again, so the
    // end is refused. With no x distance at all there is no slope to follow, and only y is cut.
    struct Case {
        b2Vec2 finger;
        b2Vec2 end;
        bool placed;
    } cases[] = {
        {{11, 7}, {8, 6}, true},   // x beyond the span: x first
        {{7, 11}, {6, 8}, true},   // y beyond the span
        {{9, 13}, {8, 11}, false}, // steep and far in x: y ends 6 away, refused
        {{5, 9}, {5, 8}, true},    // straight up stays vertical
        {{5, -1}, {5, 2}, true},   // and straight down
    };
    for (const Case& c : cases) {
        ASSERT_NE(openLevel(6), nullptr);
        // A joint at (5, 5) to start from.
        game->addObject(WoodBeam, {5, 5}, {6, 3}, true, false);
        // Without this joint the touch would start no beam, and the cases would fail for an
        // unrelated reason.
        ASSERT_NE(beam({5, 5}, {6, 3}), nullptr);
        down({5, 5});
        ASSERT_EQ(game->dragStart, b2Vec2(5, 5));
        move(c.finger);
        EXPECT_EQ(game->dragEnd, c.end) << c.finger.x << "," << c.finger.y;
        EXPECT_EQ(game->beamPreview->getColor() == engine::Color3B(255, 0, 0), !c.placed)
            << "the preview is red exactly when the end cannot be placed";
        up();
        EXPECT_EQ(beam({5, 5}, c.end) != nullptr, c.placed) << c.finger.x << "," << c.finger.y;
        // The beam just placed would be a joint, or a duplicate, for the next case, so each case
        // starts from a fresh level.
        closeLevel();
    }
}

TEST_F(EditorTest, ThePreviewSpansTheBeamAndPointsAtItsEnd) {
    ASSERT_NE(openLevel(6), nullptr);
    const float k = gm->pixelsPerMeter;
    down(kAnchor);
    move({24, 13});
    EXPECT_EQ(game->dragEnd, b2Vec2(24, 13));
    // The beam goes 3 across and 3 up, so its length is the root of 18, about 4.24 units. That is
    // allowed because the limit of 3 holds for each axis, not for the length.
    EXPECT_NEAR(game->beamPreview->getContentSize().width, std::sqrt(18.0f) * k, 1e-3);
    // The thickness on screen is the texture's height times the vertical scale, and comes to 0.4
    // units whatever picture is used.
    EXPECT_NEAR(game->beamPreview->getScaleY() * game->beamPreview->getTextureRect().size.height, 0.4f * k, 1e-3);
    // The engine counts rotation clockwise, so a beam rising to the right at 45 degrees has a
    // negative angle.
    EXPECT_NEAR(game->beamPreview->getRotation(), -45.0f, 1e-3) << "clockwise degrees";
    // The preview is placed by the joint where the drag began, not by its middle, while the ring
    // sits on the beam's end.
    EXPECT_EQ(game->beamPreview->getPosition(), engine::Vec2(21 * k, 10 * k));
    EXPECT_EQ(game->dragCursor->getPosition(), engine::Vec2(24 * k, 13 * k));
    up();
}

TEST_F(EditorTest, AnEndOnAJointIsYellowAndAnEndOnTheStartPlacesNothing) {
    ASSERT_NE(openLevel(6), nullptr);
    game->addObject(WoodBeam, {19, 13}, {20, 13}, true, false);
    down(kAnchor);
    move({20, 13});  // a player beam's end
    EXPECT_TRUE(game->dragEndOnJoint);
    EXPECT_EQ(game->beamPreview->getColor(), engine::Color3B(255, 255, 0));
    move({21.2f, 10.2f});  // back to the start
    EXPECT_FALSE(game->dragEndAllowed);
    // An end back on the start clears the joint flag, although the start is a joint too. An end
    // blocked by a bank leaves the flag as it was.
    EXPECT_FALSE(game->dragEndOnJoint);
    const size_t before = game->conns.size();
    up();
    EXPECT_EQ(game->conns.size(), before);
    // Only a placed beam moves the start on to its end; after a refused one it stays where it was.
    EXPECT_EQ(game->dragStart, kAnchor);
    EXPECT_EQ(game->editState, 0);
}

// Starts and ends are looked up by different methods. checkAnchorConnHit accepts ends of static
// beams, while isAnchorBeamEndPoint leaves them out and finds only anchors and other beams.
TEST_F(EditorTest, StaticBeamsStartBeamsButAreNoJointToEndOn) {
    ASSERT_NE(openLevel(6), nullptr);
    // (24, 7) is an end of the static approach rail only.
    EXPECT_FALSE(game->isAnchorBeamEndPoint({24, 7}));
    EXPECT_TRUE(game->isAnchorBeamEndPoint({21, 7}));
    // The lookup is more than a question: a hit also stores the joint in snapPoint.
    EXPECT_EQ(game->snapPoint, b2Vec2(21, 7));
    EXPECT_TRUE(game->isAnchorBeamEndPoint({9, 12}));  // a pre-placed truss end
    // This touch settles on (24, 8), one unit above the rail's end, which is near enough to start
    // there.
    ASSERT_TRUE(game->checkAnchorConnHit({24.2f, 7.9f}));
    EXPECT_EQ(game->dragStart, b2Vec2(24, 7));
}

// Passing over (12, 14) makes it the last joint touched. Moving on to (11, 13), one unit off on
// both axes, still ends on that joint. Moving to (10, 14), two units off, lets go of it.
TEST_F(EditorTest, TheStickySnapPullsAnEndOntoTheLastJointTouched) {
    struct Case {
        b2Vec2 last;
        b2Vec2 placedEnd;
    } cases[] = {
        {{11, 13}, {12, 14}},  // one unit diagonally off: lands on the joint
        {{10, 14}, {10, 14}},  // two units off on one axis: stays
    };
    for (const Case& c : cases) {
        ASSERT_NE(openLevel(6), nullptr);
        game->addObject(WoodBeam, {8, 14}, {9, 14}, true, false);
        // Its near end is 3 units from the start at (9, 14), the longest span allowed, so the drag
        // can reach it without being clamped.
        game->addObject(WoodBeam, {12, 14}, {13, 14}, true, false);
        down({9, 14});
        EXPECT_TRUE(game->stickySnapArmed) << "a start away from the sticky origin arms it";
        move({12, 14});
        EXPECT_TRUE(game->dragEndOnJoint);
        EXPECT_EQ(game->snapPoint, b2Vec2(12, 14));
        move(c.last);
        EXPECT_EQ(game->dragEnd, c.placedEnd);
        up();
        EXPECT_NE(beam({9, 14}, c.placedEnd), nullptr) << c.last.x << "," << c.last.y;
        closeLevel();
    }
}

TEST_F(EditorTest, ADragBackNearItsStartSticksToTheStartAndPlacesNothing) {
    ASSERT_NE(openLevel(6), nullptr);
    game->addObject(WoodBeam, {8, 14}, {9, 14}, true, false);
    const size_t before = game->conns.size();
    down({9, 14});
    // The start counts as the last joint touched, and this point is one unit off it on both axes.
    // The end is pulled back onto the start, which leaves a beam without length.
    move({10, 15});
    EXPECT_EQ(game->dragEnd, b2Vec2(9, 14));
    up();
    EXPECT_EQ(game->conns.size(), before);
}

// With the snap armed, a beam one unit diagonally from its start cannot be drawn, because its end
// is pulled back. Undo disarms the snap, and starting again from the sticky origin does not arm
// it, which makes the short beam from (9, 14) to (10, 15) possible.
TEST_F(EditorTest, AfterUndoTheStickyOriginDragsWithoutTheSnap) {
    ASSERT_NE(openLevel(6), nullptr);
    game->addObject(WoodBeam, {8, 14}, {9, 14}, true, false);
    game->addObject(WoodBeam, {12, 14}, {13, 14}, true, false);
    down({9, 14});
    move({12, 14});
    move({11, 13});  // sticks to (12, 14): the sticky origin is now (9, 14)
    up();
    ASSERT_EQ(game->stickyOrigin, b2Vec2(9, 14));
    ASSERT_NE(beam({9, 14}, {12, 14}), nullptr);
    game->ActionUndo(nullptr);
    EXPECT_FALSE(game->stickySnapArmed);
    down({9, 14});
    EXPECT_FALSE(game->stickySnapArmed) << "same start as the sticky origin";
    move({10, 15});
    EXPECT_EQ(game->dragEnd, b2Vec2(10, 15)) << "no snap back to the start";
    up();
    EXPECT_NE(beam({9, 14}, {10, 15}), nullptr);
}

// Every end here is within 3 units of its start, so the span clamp plays no part and each refusal
// comes from the rule its case names. Direction does not matter for duplicates, and the edge of a
// bank counts as inside it.
TEST_F(EditorTest, DuplicatesAndBlockedEndsAreRefused) {
    struct Case {
        const char* what;
        b2Vec2 from, to;
    } cases[] = {
        {"a pre-placed truss beam", {3, 10}, {6, 10}},
        {"the same beam drawn backwards", {6, 10}, {3, 10}},
        {"an end inside the right bank", kAnchor, {23, 7}},
        {"an end on the edge of the right bank", {21, 7}, {21, 5}},
    };
    for (const Case& c : cases) {
        ASSERT_NE(openLevel(6), nullptr);
        const size_t before = game->conns.size();
        down(c.from);
        move(c.to);
        EXPECT_FALSE(game->dragEndAllowed) << c.what;
        EXPECT_EQ(game->beamPreview->getColor(), engine::Color3B(255, 0, 0)) << c.what;
        up();
        EXPECT_EQ(game->conns.size(), before) << c.what;
        closeLevel();
    }
}

TEST_F(EditorTest, ABlockedEndKeepsTheJointFlagOfThePreviousMove) {
    ASSERT_NE(openLevel(6), nullptr);
    down({21, 7});
    move({21, 10});
    EXPECT_TRUE(game->dragEndOnJoint);
    move({21, 5});
    EXPECT_FALSE(game->dragEndAllowed);
    // The flag still tells of the earlier joint at (21, 10), so it means something only while the
    // end is allowed.
    EXPECT_TRUE(game->dragEndOnJoint);
    up();
}

// Finger 0 has a valid beam ready at (23, 12) when finger 1 lands. The editor must go over to
// state 1 and drop the beam, so that lifting both fingers places nothing.
TEST_F(EditorTest, ASecondFingerCancelsTheBeamBeingDrawn) {
    ASSERT_NE(openLevel(6), nullptr);
    const size_t before = game->conns.size();
    down(kAnchor, 0);
    move({23, 12}, 0);
    events().touchesBegan({{1, screen({15, 14})}});
    events().touchesMoved({{0, screen({23, 12.5f})}, {1, screen({14, 14})}});
    EXPECT_EQ(game->editState, 1);
    EXPECT_FALSE(game->beamPreview->isVisible());
    events().touchesEnded({0, 1});
    EXPECT_EQ(game->conns.size(), before);
}

TEST_F(EditorTest, WithoutMaterialNoBeamIsPlacedAndTheInstructionShowsOnce) {
    ASSERT_NE(openLevel(6), nullptr);
    game->beamBudget = 1;
    drag(kAnchor, {23, 12});
    EXPECT_EQ(game->beamsUsed, 1);
    // Cleared by hand, so that the check at the end sees only what the second drag does. That drag
    // would be placed if there were material left.
    game->buyInstrShown = false;
    const size_t before = game->conns.size();
    drag(kAnchor, {23, 13});
    EXPECT_EQ(game->conns.size(), before);
    EXPECT_TRUE(game->buyInstrShown) << "level 6 shows the out-of-beams instruction";
}

namespace {
// Where in the frame's drawing order a vertex at screen point `p` first
// comes, or -1.
long drawnAt(const engine::DrawList& list, engine::Vec2 p) {
    // The count runs on across all commands, so results for nodes drawn in different commands can
    // be compared: a higher number is drawn later.
    long n = 0;
    for (const engine::DrawCommand& c : list)
        for (const engine::Vertex& v : c.triangles.vertices) {
            // Positions are matched within a hundredth of a pixel, since they come out of float
            // transforms. The first vertex at that point wins, whichever node it belongs to.
            if (std::fabs(v.position.x - p.x) < 0.01f && std::fabs(v.position.y - p.y) < 0.01f) return n;
            ++n;
        }
    return -1;
}
} // namespace

TEST_F(EditorTest, TheDragPreviewAndFingerRingDrawAboveTheControlsWhereverTheCameraIs) {
    ASSERT_NE(openLevel(6), nullptr);
    // Zooming and shifting the camera makes level and screen positions differ, so a preview that
    // ignored the camera would miss the joint below.
    game->panZoomLayer->setScale(1.6f);
    game->panZoomLayer->setPosition({-300, -250});
    const float k = gm->pixelsPerMeter;
    // From a truss joint down towards the undo button in the corner.
    down({9, 10});
    move({7, 8});
    ASSERT_TRUE(game->beamPreview->isVisible());
    ASSERT_TRUE(game->dragCursor->isVisible());
    // The preview starts at the joint on screen, as a beam there would.
    const engine::Size size = game->beamPreview->getContentSize();
    // The middle of the preview's left edge is the point that must lie on the joint, so the check
    // holds for a turned beam as well.
    const engine::Vec2 start = game->beamPreview->convertToWorldSpace({0, size.height / 2});
    const engine::Vec2 joint = game->panZoomLayer->convertToWorldSpace({9 * k, 10 * k});
    EXPECT_NEAR(start.x, joint.x, 0.01f);
    EXPECT_NEAR(start.y, joint.y, 0.01f);
    // The ring is compared by its centre, since that is what must sit on the beam's end.
    const engine::Vec2 ring = game->dragCursor->convertToWorldSpace(
        {game->dragCursor->getContentSize().width / 2, game->dragCursor->getContentSize().height / 2});
    const engine::Vec2 end = game->panZoomLayer->convertToWorldSpace({game->dragEnd.x * k, game->dragEnd.y * k});
    EXPECT_NEAR(ring.x, end.x, 0.01f);
    EXPECT_NEAR(ring.y, end.y, 0.01f);

    engine::DrawList list;
    engine::Director::instance().buildDrawList(list);
    const long preview = drawnAt(list, game->beamPreview->convertToWorldSpace({0, 0}));
    const long cursor = drawnAt(list, game->dragCursor->convertToWorldSpace({0, 0}));
    ASSERT_GE(preview, 0);
    ASSERT_GE(cursor, 0);
    for (engine::Node* control : {static_cast<engine::Node*>(game->undoButton), static_cast<engine::Node*>(game->deleteButton),
                                  static_cast<engine::Node*>(game->beamButton)}) {
        const long at = drawnAt(list, control->convertToWorldSpace({0, 0}));
        // A control that is not found gives -1, and every preview would then count as drawn above
        // it, so this has to stop the test first.
        ASSERT_GE(at, 0);
        EXPECT_GT(preview, at) << "the preview is drawn over the controls";
        EXPECT_GT(cursor, at) << "the finger ring is drawn over the controls";
    }
    up();
}

TEST_F(EditorTest, ARefusedEndShowsRedForAMomentWhereItWasRefused) {
    ASSERT_NE(openLevel(6), nullptr);
    // Looked up again on every call, because the mark is removed after a moment and a kept pointer
    // would outlive it.
    auto mark = [&] { return game->editorOverlay->getChildByTag(GameScene::kRefusedEndTag); };
    const float k = gm->pixelsPerMeter;
    // Beyond the span limit: refused, and marked at the end.
    drag({21, 10}, {24, 13});
    ASSERT_EQ(mark(), nullptr) << "a beam that is placed leaves no mark";
    drag({21, 10}, {25, 14});
    ASSERT_NE(mark(), nullptr);
    // By the clamp cases above, a finger at (25, 14) gives the end (24, 13). The mark belongs at
    // that end, not under the finger.
    EXPECT_EQ(mark()->getPosition(), engine::Vec2(game->dragEnd.x * k, game->dragEnd.y * k));
    EXPECT_EQ(mark()->getColor().g, 40);
    engine::Director::instance().advance(1.0);
    EXPECT_EQ(mark(), nullptr) << "gone after a moment";
    // Lifted back on its start: no beam meant, nothing refused.
    drag({21, 10}, {21.2f, 10.1f});
    EXPECT_EQ(mark(), nullptr);
}
