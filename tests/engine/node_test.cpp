/*
 * Builds small node trees and checks what the engine does with them: who keeps a node alive, how
 * children are ordered and found, how points pass through transforms, and what reaches the draw
 * list. Most tests hang their nodes under the scene from runScene(), then either advance time with
 * frames() or ask the director for a draw list and inspect its commands. Nodes that have left a
 * tree are reclaimed later by the NodePool, so the ownership tests sweep it or run a frame before
 * they look. Tests that use sprite frames install the test atlas first, because frames are looked
 * up by name.
 */
#include <gtest/gtest.h>

#include "engine/draw_node.h"
#include "engine/label.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "engine_fixture.h"
#include "test_atlas.h"

using namespace engine;

class NodeTest : public EngineTest {};

namespace {
// Reports its own destruction through a flag that it borrows, so the flag has to outlive the node.
// That lets a test ask whether a node is gone without touching freed memory.
struct Watched : Node {
    bool* destroyed;
    explicit Watched(bool* flag) : destroyed(flag) {}
    ~Watched() override { *destroyed = true; }
};
} // namespace

// Whoever retains a node may use it until they release it, wherever in a
// tree it sat and whatever happened to its parent.
TEST_F(NodeTest, ARetainedChildOutlivesItsParentUntilReleased) {
    bool keptGone = false, grandchildGone = false, siblingGone = false;
    Node* parent = Node::create();
    auto* kept = new Watched(&keptGone);
    auto* grandchild = new Watched(&grandchildGone);
    parent->addChild(kept);
    parent->addChild(new Watched(&siblingGone));
    kept->addChild(grandchild);
    // This retain is the one difference between the two children, and it decides which of them
    // survives the sweep below.
    kept->retain();

    NodePool::sweep();  // the parent is out of the tree and not retained
    EXPECT_TRUE(siblingGone);
    // An ASSERT, since the lines after it dereference the node and must not run if it is gone.
    ASSERT_FALSE(keptGone);
    EXPECT_FALSE(grandchildGone);
    EXPECT_EQ(kept->getParent(), nullptr);
    // Losing its parent does not cost the node its own subtree: the grandchild is still attached
    // and lives as long as its parent does.
    EXPECT_EQ(kept->getChildren().size(), 1u);

    // It may join another tree, and the tree owns it once it is released.
    Scene* scene = runScene();
    scene->addChild(kept);
    // Released after addChild, so the scene already holds the node and there is no moment at which
    // it is unowned.
    kept->release();
    frames(2);
    EXPECT_FALSE(keptGone);
    EXPECT_TRUE(kept->isRunning());

    // Retained again and its running scene destroyed: it still lives...
    kept->retain();
    director().end();
    EXPECT_FALSE(keptGone);
    // ...until the frame after its release.
    kept->release();
    // The release itself does not destroy the node; the sweep does, and the grandchild goes with
    // it.
    NodePool::sweep();
    EXPECT_TRUE(keptGone);
    EXPECT_TRUE(grandchildGone);
}

TEST_F(NodeTest, ChildrenSortByZThenArrivalAndFindByTag) {
    Scene* scene = runScene();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    scene->addChild(a, 5, 1);
    scene->addChild(b, 0, 2);
    scene->addChild(c, 5, 3);
    // The arguments of addChild are node, z and tag. b comes first with z 0; a and c share z 5, so
    // they stay in the order they were added.
    EXPECT_EQ(scene->getChildren(), (std::vector<Node*>{b, a, c}));
    EXPECT_EQ(scene->getChildByTag(3), c);
    EXPECT_EQ(scene->getChildByTag(99), nullptr);
    scene->removeChildByTag(1);
    EXPECT_EQ(scene->getChildren(), (std::vector<Node*>{b, c}));
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_FALSE(a->isRunning());
    // Removed nodes live until the frame ends.
    const size_t floatingBefore = NodePool::floatingCount();
    // The count was taken after the removal and so still includes a. One frame brings it down by
    // exactly that node.
    frames(1);
    EXPECT_EQ(NodePool::floatingCount(), floatingBefore - 1);
}

TEST_F(NodeTest, ConvertsScreenPointsThroughScaleRotationAndAnchor) {
    Scene* scene = runScene();
    Node* layer = Node::create();
    layer->setAnchorPoint({0, 0});
    layer->setPosition(-100, -50);
    layer->setScale(2.0f);
    scene->addChild(layer);
    Node* child = Node::create();
    child->setContentSize({10, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(30, 40);
    child->setRotation(90);  // clockwise
    layer->addChild(child);

    // With its anchor at the origin the layer maps a point to twice its value plus (-100, -50).
    // Going back from (0, 0) gives (100 / 2, 50 / 2) = (50, 25).
    EXPECT_EQ(layer->convertToNodeSpace({0, 0}), Vec2(50, 25));
    // The child's top-left corner (0, 20) turns clockwise to the right of its centre.
    const Vec2 p = child->convertToWorldSpace({0, 20});
    // The child's centre (5, 10) sits at (30, 40) in the layer. The corner is (-5, 10) away from
    // it, and a clockwise quarter turn makes that (10, 5). The layer point (40, 45) then becomes
    // (-20, 40) in the world.
    EXPECT_NEAR(p.x, (30 + 10) * 2 - 100, 1e-3f);
    EXPECT_NEAR(p.y, (40 + 5) * 2 - 50, 1e-3f);
    // The way back must undo rotation, anchor and both levels of the tree, so it returns to the
    // corner it started from, within rounding.
    const Vec2 back = child->convertToNodeSpace(p);
    EXPECT_NEAR(back.x, 0, 1e-3f);
    EXPECT_NEAR(back.y, 20, 1e-3f);
}

TEST_F(NodeTest, SpritesTakeTheirSizeFromFramesAndNameWhatIsMissing) {
    test_atlas::install();
    Sprite* s = Sprite::createWithSpriteFrameName("beam.png");
    EXPECT_EQ(s->getContentSize(), Size(16, 8));
    EXPECT_EQ(s->getTextureRect(), Rect(32, 0, 16, 8));
    Rect r = s->getTextureRect();
    r.size.width = 40;  // a preview wider than its frame
    // Setting the rectangle also resizes the node: the content width follows from 16 to 40 while
    // the height stays 8.
    s->setTextureRect(r);
    EXPECT_EQ(s->getContentSize(), Size(40, 8));
    // This sprite never joined a tree, so the test deletes it directly.
    delete s;
    try {
        Sprite::createWithSpriteFrameName("nope.png");
        // Reached only if the call above returned a sprite instead of throwing.
        FAIL() << "a missing frame must not give a sprite";
    } catch (const MissingAsset& e) {
        EXPECT_NE(std::string(e.what()).find("nope.png"), std::string::npos);
    }
    EXPECT_THROW(Sprite::create("missing-picture.jpg"), MissingAsset);
}

TEST_F(NodeTest, MalformedSheetsAreRefusedWithAReason) {
    test_atlas::install();
    const std::string dir = Files::dataFolder();
    // Nesting without end would run the reader off its stack.
    std::string deep = "<plist>";
    for (int i = 0; i < 100000; ++i) deep += "<array>";
    deep += "</plist>";
    // Pairs a broken sheet with a phrase its error has to contain, so a sheet refused for some
    // other reason still fails the test. The rows cover missing sections, a frame of zero width, a
    // frame that starts at 60 and reaches to 70, and textures that cannot be loaded.
    struct Case {
        std::string text;
        std::string mentions;
    } cases[] = {
        {"not xml at all", "property list"},
        {"<plist><dict><key>metadata</key><dict/></dict></plist>", "frames"},
        {"<plist><dict><key>frames</key><dict/></dict></plist>", "metadata"},
        {"<plist><dict><key>frames</key><dict><key>a.png</key><dict><key>frame</key><string>{{0,0},{0,5}}"
         "</string></dict></dict><key>metadata</key><dict><key>textureFileName</key><string>test_atlas.png"
         "</string></dict></dict></plist>",
         "a.png"},
        {"<plist><dict><key>frames</key><dict><key>b.png</key><dict><key>frame</key><string>{{60,60},{10,10}}"
         "</string></dict></dict><key>metadata</key><dict><key>textureFileName</key><string>test_atlas.png"
         "</string></dict></dict></plist>",
         "outside"},
        {"<plist><dict><key>frames</key><dict/><key>metadata</key><dict><key>textureFileName</key>"
         "<string>gone.png</string></dict></dict></plist>",
         "gone.png"},
        // A size that is no number would pass every comparison.
        {"<plist><dict><key>frames</key><dict><key>c.png</key><dict><key>frame</key><string>{{0,0},{-nan,5}}"
         "</string></dict></dict><key>metadata</key><dict><key>textureFileName</key><string>test_atlas.png"
         "</string></dict></dict></plist>",
         "c.png"},
        {deep, "nested deeper"},
        // A texture that is a folder or a device: reading it would throw, or never end.
        {"<plist><dict><key>frames</key><dict/><key>metadata</key><dict><key>textureFileName</key>"
         "<string>.</string></dict></dict></plist>",
         "not a picture"},
        {"<plist><dict><key>frames</key><dict/><key>metadata</key><dict><key>textureFileName</key>"
         "<string>../../../../../../../../../../../../dev/zero</string></dict></dict></plist>",
         "not a picture"},
    };
    for (const Case& c : cases) {
        std::string error;
        // Just the start of the text is printed on failure, because the deeply nested sheet is
        // over 700,000 characters long.
        EXPECT_FALSE(SpriteFrameCache::instance().addSpriteFramesFromText(c.text, dir, &error)) << c.text.substr(0, 200);
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
    std::string error;
    // The same promise for loading by file name: the result is false and the message names the
    // file.
    EXPECT_FALSE(SpriteFrameCache::instance().addSpriteFramesWithFile("absent.plist", &error));
    EXPECT_NE(error.find("absent.plist"), std::string::npos);
}

TEST_F(NodeTest, DrawListFollowsZOrderVisibilityAndOpacity) {
    test_atlas::install();
    Scene* scene = runScene();
    auto* top = Sprite::createWithSpriteFrameName("button.png");
    auto* under = LayerColor::create({0, 0, 0, 128}, 10, 10);
    auto* hidden = Sprite::createWithSpriteFrameName("beam.png");
    hidden->setVisible(false);
    auto* label = Label::create("Hi", "aero.ttf", 20);
    label->enableShadow({50, 50, 50, 255}, {2, -2});
    // Added out of z order on purpose. The list must come out as under (1), top (2), label (4),
    // with the invisible sprite at 3 left out.
    scene->addChild(top, 2);
    scene->addChild(under, 1);
    scene->addChild(hidden, 3);
    scene->addChild(label, 4);
    top->setOpacity(51);

    DrawList list;
    director().buildDrawList(list);
    // Four nodes went in and three commands come out. An ASSERT, because the checks below index
    // into the list.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].triangles.texture, "");  // the colour layer first
    EXPECT_EQ(list[0].triangles.vertices[0].color.a, 128);
    EXPECT_NE(list[1].triangles.texture.find("test_atlas.png"), std::string::npos);
    // The node's opacity of 51 arrives as the alpha of its vertices.
    EXPECT_EQ(list[1].triangles.vertices[0].color.a, 51);
    ASSERT_EQ(list[2].kind, DrawCommand::Kind::Text);
    EXPECT_EQ(list[2].text.text, "Hi");
    EXPECT_TRUE(list[2].text.style.shadow);
    EXPECT_EQ(list[2].text.style.shadowOffset, Vec2(2, -2));
}

TEST_F(NodeTest, RadialProgressSweepsClockwiseFromTwelve) {
    test_atlas::install();
    Scene* scene = runScene();
    auto* timer = ProgressTimer::create(Sprite::createWithSpriteFrameName("button.png"));
    // With the anchor at the corner and no position set, the vertices lie between 0 and 32, so the
    // limits below are plain picture coordinates.
    timer->setAnchorPoint({0, 0});
    scene->addChild(timer);
    DrawList list;
    // The same list is reused for each percentage. A size of 1 at 100 percent shows that
    // buildDrawList replaces the old contents instead of appending to them.
    for (float pct : {0.0f, 25.0f, 100.0f}) {
        timer->setPercentage(pct);
        director().buildDrawList(list);
        if (pct == 0.0f) {
            // Zero percent yields no command at all, not a command without triangles.
            EXPECT_TRUE(list.empty());
            continue;
        }
        ASSERT_EQ(list.size(), 1u);
        const auto& v = list[0].triangles.vertices;
        // Start values far outside the picture, so the first vertex replaces them.
        float minX = 1e9f, maxY = -1e9f, minY = 1e9f;
        for (const auto& vert : v) {
            minX = std::min(minX, vert.position.x);
            minY = std::min(minY, vert.position.y);
            maxY = std::max(maxY, vert.position.y);
        }
        if (pct == 25.0f) {
            // 12 to 3 o'clock: the top-right quarter of the 32x32 picture.
            EXPECT_NEAR(minX, 16.0f, 1e-4f);
            EXPECT_NEAR(minY, 16.0f, 1e-4f);
        } else {
            // A full sweep covers the whole picture, so the limits reach its edges.
            EXPECT_NEAR(minX, 0.0f, 1e-4f);
            EXPECT_NEAR(minY, 0.0f, 1e-4f);
            EXPECT_NEAR(maxY, 32.0f, 1e-4f);
        }
    }
}

TEST_F(NodeTest, DrawNodeFillsAndBordersPolygons) {
    Scene* scene = runScene();
    auto* d = DrawNode::create();
    d->setAnchorPoint({0, 0});
    d->drawPolygon({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, {1.0f, 0.3f, 0.3f, 0.4f}, 3.0f,
                   {1.0f, 0.3f, 0.3f, 0.4f});
    // Two points enclose no area, so this call must add nothing to the vertex count checked below.
    d->drawPolygon({{0, 0}, {5, 5}}, {1, 1, 1, 1}, 0, {1, 1, 1, 1});  // degenerate: skipped
    scene->addChild(d);
    DrawList list;
    director().buildDrawList(list);
    // Fill and border share one command. The square gives 2 fill triangles and 4 edges of 2
    // triangles, so 10 triangles or 30 vertices.
    ASSERT_EQ(list.size(), 1u);
    // Two fill triangles and two per border edge.
    EXPECT_EQ(list[0].triangles.vertices.size(), (2 + 4 * 2) * 3u);
    // The float alpha 0.4 is stored as a byte: 0.4 * 255 = 102.
    EXPECT_EQ(list[0].triangles.vertices[0].color.a, 102);
}
