// The help step: the touch listener on every level, the tutorials while
// levels 1 and 2 have no stars, and the hint pages of levels 3, 4 and 7.

#include <gtest/gtest.h>

#include "camera/PanZoomLayer.h"
#include "physics/Anchor.h"
#include "physics/Conn.h"
#include "tutorial_fixture.h"

namespace {

// Adds to the tutorial fixture a way to open any level's hint page, and two searches that look
// only at a page's direct children.
class HelpPages : public TutorialTest {
protected:
    // The level's screen after its help step. A level whose description is
    // not written yet is played by level 6's screen under that level's
    // number, so its page can be looked at all the same.
    void openHelpLevel(int level) {
        engine::Director::instance().end();
        // An empty description means that the level is not written yet.
        const bool described = !GameScene::getLevel(level).empty();
        game = open(described ? level : 6);
        ASSERT_NE(game, nullptr);
        if (!described) {
            // The number has to change before ShowHelp, which picks the page by it. Level 6 has no
            // page of its own, so the one that opens is the only popup.
            game->levelNumber = level;
            game->ShowHelp(0.0f);
        }
    }
    // Names come in child order, so a comparison checks order as well as content. The page's
    // background is the page node itself and is therefore not in the list.
    static std::vector<std::string> frameNames(const engine::Node* page) {
        std::vector<std::string> out;
        for (engine::Node* c : page->getChildren())
            if (auto* s = dynamic_cast<engine::Sprite*>(c)) out.push_back(s->getFrameName());
        return out;
    }
    // Needs the whole text to match, and returns null when no label has it.
    static const engine::Label* labelWith(const engine::Node* page, const std::string& s) {
        for (engine::Node* c : page->getChildren())
            if (auto* l = dynamic_cast<engine::Label*>(c); l && l->getString() == s) return l;
        return nullptr;
    }
};

struct Picture {
    const char* frame;
    // dx is added to half the page's width, while y is used as it stands, from the page's bottom
    // edge. helpZoom2.png with -250 and 300 is expected at (bw / 2 - 250, 300).
    float dx, y;  // from the page's middle
};
struct Text {
    const char* key;
    // boxH is the height of the label's text box, whose width is 800 for every text; dx and y work
    // as in Picture.
    float size, boxH, dx, y;
};
// What one level's page must contain, and the scale and position at which it leaves the pan and
// zoom layer.
struct Page {
    int level;
    std::vector<Picture> pictures;
    std::vector<Text> texts;
    float scale;
    engine::Vec2 camera;
};

// Pictures must be listed in the order the page adds them, since their names are compared as a
// sequence. Level 4's page leaves the camera at scale 1 and position (0, 0); the pages of 3 and 7
// zoom in and move it down.
const Page kPages[] = {
    {4,
     {{"helpConcept.png", 0, 320}, {"btnYes.png", -160, 90}, {"btnNo.png", 160, 90}},
     {{"Strong", 44, 72, -160, 170}, {"Weak", 44, 72, 160, 170}},
     1.0f,
     {0, 0}},
    {3, {{"helpZoom2.png", -250, 300}, {"helpZoom1.png", 250, 300}}, {{"help_zooming", 44, 400, 0, 130}}, 1.5f,
     {0, -200}},
    {7, {{"helpPan1.png", -250, 300}, {"helpPan2.png", 250, 300}}, {{"help_panning", 44, 400, 0, 130}}, 1.8f,
     {0, -400}},
};

} // namespace

TEST_F(HelpPages, EachHintLevelShowsItsPageAndMovesTheCamera) {
    for (const Page& pg : kPages) {
        SCOPED_TRACE(pg.level);
        openHelpLevel(pg.level);
        engine::Node* page = popup(game);
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(game->isPopupOpen);
        EXPECT_EQ(page->getParent(), game);
        // Higher than the control layer's 100, so the page is drawn over the buttons.
        EXPECT_EQ(page->getLocalZOrder(), 207);
        auto* bg = dynamic_cast<engine::Sprite*>(page);
        ASSERT_NE(bg, nullptr);
        EXPECT_NE(bg->getTexturePath().find("helpBg2.png"), std::string::npos);
        EXPECT_TRUE(bg->getFrameName().empty()) << "a picture file, not a frame";
        EXPECT_EQ(page->getPosition(), engine::Vec2(game->visibleSize.width / 2, game->visibleSize.height / 2));
        const float bw = page->getContentSize().width, bh = page->getContentSize().height;

        // Labels are found by their texts.
        const engine::Label* title = labelWith(page, text("Hint"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getPosition(), engine::Vec2(bw / 2, bh - 60));
        EXPECT_EQ(title->getStyle().fontSize, 60);
        EXPECT_EQ(title->getStyle().box, engine::Size(800, 72));
        for (const Text& t : pg.texts) {
            const engine::Label* l = labelWith(page, text(t.key));
            ASSERT_NE(l, nullptr) << t.key;
            EXPECT_EQ(l->getPosition(), engine::Vec2(bw / 2 + t.dx, t.y)) << t.key;
            EXPECT_EQ(l->getStyle().fontSize, t.size) << t.key;
            EXPECT_EQ(l->getStyle().box, engine::Size(800, t.boxH)) << t.key;
            EXPECT_EQ(l->getStyle().hAlign, engine::HAlign::Center);
            EXPECT_EQ(l->getStyle().vAlign, engine::VAlign::Center);
            EXPECT_EQ(l->getStyle().color, engine::Color3B(124, 171, 216));
            EXPECT_TRUE(l->getStyle().shadow);
        }
        std::vector<std::string> expected;
        for (const Picture& p : pg.pictures) {
            expected.push_back(p.frame);
            auto found = sprites(page, p.frame);
            // Exactly one is required before found[0] is read; two copies of a picture would fail
            // as well.
            ASSERT_EQ(found.size(), 1u) << p.frame;
            EXPECT_EQ(found[0]->getPosition(), engine::Vec2(bw / 2 + p.dx, p.y)) << p.frame;
        }
        EXPECT_EQ(frameNames(page), expected) << "pictures only, no buttons";

        // The camera glides to its new place, so it is checked only after the move has had time to
        // end.
        frames(0.35);
        EXPECT_FLOAT_EQ(game->panZoomLayer->getScale(), pg.scale);
        EXPECT_EQ(game->panZoomLayer->getPosition(), pg.camera);
    }
}

TEST_F(HelpPages, LevelFourShowsItsPageOnEveryOpeningWonOrNot) {
    for (int opening = 1; opening <= 3; ++opening) {
        SCOPED_TRACE(opening);
        openHelpLevel(4);
        EXPECT_NE(popup(game), nullptr);
        EXPECT_TRUE(game->isPopupOpen);
        // Levels count from 0 here, so 3 is level 4. The first opening sees no stars, the second
        // sees 1 and the third sees 2. Unlike the tutorials, this page must not go away once the
        // level is won.
        gm->updateLevelData(3, opening);  // won, with ever more stars
    }
}

TEST_F(HelpPages, ASingleTapClosesThePageAndDoesNothingElse) {
    for (int level : {3, 4}) {
        SCOPED_TRACE(level);
        openHelpLevel(level);
        // Lets the camera finish its own move first; otherwise the place noted below would be one
        // it was only passing through.
        frames(0.35);
        ASSERT_TRUE(game->isPopupOpen);
        PanZoomLayer* camera = game->panZoomLayer;
        const engine::Vec2 at = camera->getPosition();
        const float scale = camera->getScale();
        const size_t beams = game->conns.size();

        // A touch that starts on a joint and drags off it, as a beam would be drawn.
        const b2Vec2 joint = game->anchors.front()->position;
        // The drag would build a beam if the page were not open. The whole gesture has to be
        // swallowed, not only its first touch, so the beam count is compared after the drag has
        // ended.
        drag(joint, {joint.x + 2, joint.y + 1});
        EXPECT_FALSE(game->isPopupOpen);
        EXPECT_EQ(popup(game), nullptr);
        EXPECT_EQ(game->conns.size(), beams) << "the closing touch draws nothing";
        EXPECT_NE(game->editState, 2);
        EXPECT_EQ(game->sceneMode, 1);
        // Gives any camera movement set off by the closing touch time to show.
        frames(1.0);
        EXPECT_EQ(camera->getPosition(), at) << "the camera stays where the page left it";
        EXPECT_EQ(camera->getScale(), scale);

        // The next touches are ordinary ones again: two fingers zoom.
        input().touchesBegan({{1, {400, 300}}, {2, {600, 300}}});
        frame();
        // The fingers go from 200 to 300 apart, so the scale has to grow, even from the 1.5 that
        // level 3's page has already set.
        input().touchesMoved({{1, {350, 300}}, {2, {650, 300}}});
        frame();
        input().touchesEnded({1, 2});
        frame();
        EXPECT_GT(camera->getScale(), scale);
    }
}

TEST_F(HelpPages, OtherLevelsShowNothingButHearTouches) {
    struct Case {
        const char* what;
        int level;
        int starsOfLevel;  // recorded before opening
        bool tutorial;
    } cases[] = {
        {"level 1, new", 1, 0, true},    {"level 1, won", 1, 2, false}, {"level 2, new", 2, 0, true},
        {"level 2, won", 2, 1, false},   {"level 5", 5, 0, false},      {"level 6", 6, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Director::instance().end();
        // Clears what earlier rows saved. Stars left from a won level would keep the next row's
        // tutorial from starting.
        gm->resetSavedData();
        gm->LoadGameData();
        if (c.starsOfLevel) gm->updateLevelData(c.level - 1, c.starsOfLevel);
        // Both level 1 rows get a saved one-beam bridge. The won level brings it back, so one beam
        // is used, while the tutorial leaves it out and starts at none.
        if (c.level == 1) gm->setGameDataString("LevelData_1", "12060909:END");
        game = open(c.level);
        ASSERT_NE(game, nullptr);
        EXPECT_NE(game->touchListener, nullptr);
        EXPECT_EQ(popup(game), nullptr);
        EXPECT_FALSE(game->isPopupOpen);
        // Both flags are checked in every row, so a tutorial that also started the other one would
        // be noticed.
        EXPECT_EQ(game->tutorialOneActive, c.tutorial && c.level == 1);
        EXPECT_EQ(game->tutorialTwoActive, c.tutorial && c.level == 2);
        if (c.level == 1) {
            EXPECT_EQ(game->beamsUsed, c.tutorial ? 0 : 1) << "a tutorial starts from nothing built";
        }
        EXPECT_EQ(game->panZoomLayer->getScale(), 1.0f);
    }
}
