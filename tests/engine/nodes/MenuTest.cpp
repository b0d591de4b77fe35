/*
 * Plays touches on a running scene and checks when a menu item fires, which picture it shows and
 * who else receives the touch. The fixture's SetUp builds the scene and starts it, gesture turns a
 * list of points into one finger's touch, and the item's callback and the listener behind record
 * what reached them in presses and touchesBehind. The tests read those two records and the item's
 * state straight after the touches.
 */
#include <functional>
#include <vector>

#include "NodesTestSupport.h"
#include "director/Director.h"
#include "event/EventDispatcher.h"
#include "event/EventListenerTouchOneByOne.h"
#include "scene/Layer.h"
#include "scene/Menu.h"
#include "scene/MenuItemSprite.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

using namespace engine;
using namespace nodestest;

namespace {

// A screen with a menu whose one item (tag 2, 20 × 20 centred on (30, 30)) records its presses,
// over a catch-all listener behind it that records the touches nobody in front took.
class Menus : public NodesTest {
public:
    void SetUp() override {
        NodesTest::SetUp();
        scene = Scene::create();
        screenLayer = Layer::create();
        scene->addChild(screenLayer);

        Sprite* normal = Sprite::createWithTexture(solidTexture(20, 20, kRed));
        Sprite* pressed = Sprite::createWithTexture(solidTexture(20, 20, kBlue));
        pressed->setScale(1.1f);
        item = MenuItemSprite::create(normal, pressed, [this](Ref* sender) {
            presses.push_back(static_cast<Node*>(sender)->getTag());
        });
        // The callback records this tag, so one press leaves exactly {2} in presses.
        item->setTag(2);
        item->setPosition(30, 30);
        menu = Menu::create(item);
        menu->setPosition(0, 0);
        screenLayer->addChild(menu, 10);

        behind = EventListenerTouchOneByOne::create();
        // Counts touch starts, one for each gesture that the menu leaves alone.
        behind->onTouchBegan = [this](Touch*, Event*) {
            ++touchesBehind;
            return true;
        };
        // Tied to the menu's parent, this listener comes after the menu in the touch order. Hiding
        // screenLayer silences the menu but not the listener, as the case with a hidden ancestor
        // expects.
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(behind, screenLayer);
        harness.run(scene);
    }

    // Down at the first point, a move to each following one, up at the last.
    void gesture(const std::vector<Vec2>& points) {
        // Needs at least one point; a single point makes a tap without moves. No frame runs after
        // the release, so the callback must fire during the touch-up itself.
        harness.touchDown(0, points.front());
        harness.step();
        for (size_t i = 1; i < points.size(); ++i) harness.touchMove(0, points[i]);
        harness.step();
        harness.touchUp(0, points.back());
    }

    Scene* scene = nullptr;
    Layer* screenLayer = nullptr;
    Menu* menu = nullptr;
    MenuItemSprite* item = nullptr;
    EventListenerTouchOneByOne* behind = nullptr;
    std::vector<int> presses;
    int touchesBehind = 0;
};

}  // namespace

TEST_F(Menus, AnItemFiresOnReleaseOverItOnly) {
    struct Case {
        const char* name;
        std::function<void(Menus*)> prepare;
        std::vector<Vec2> gesture;
        bool fires;
        bool reachesBehind;
    };
    // The item covers 20 to 40 on both axes. The menu claims a touch by where it goes down: a
    // start at (50, 30) belongs to the listener behind even if the finger then slides onto the
    // item, while a start at (30, 30) stays with the menu wherever it ends.
    const Case cases[] = {
        {"tap on the item", nullptr, {{30, 30}}, true, false},
        {"slides within the item", nullptr, {{22, 22}, {38, 38}}, true, false},
        {"released outside", nullptr, {{30, 30}, {60, 60}}, false, false},
        {"slides off and back on", nullptr, {{30, 30}, {60, 60}, {31, 31}}, true, false},
        {"down beside the item", nullptr, {{50, 30}, {30, 30}}, false, true},
        {"menu hidden", [](Menus* t) { t->menu->setVisible(false); }, {{30, 30}}, false, true},
        {"an ancestor hidden", [](Menus* t) { t->screenLayer->setVisible(false); }, {{30, 30}}, false, true},
        {"item disabled", [](Menus* t) { t->item->setEnabled(false); }, {{30, 30}}, false, true},
        {"menu disabled", [](Menus* t) { t->menu->setEnabled(false); }, {{30, 30}}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so whatever the last one hid, disabled or recorded is put
        // back first.
        menu->setVisible(true);
        screenLayer->setVisible(true);
        item->setEnabled(true);
        menu->setEnabled(true);
        presses.clear();
        touchesBehind = 0;
        if (c.prepare) c.prepare(this);
        gesture(c.gesture);
        EXPECT_EQ(presses, c.fires ? std::vector<int>{2} : std::vector<int>{});
        EXPECT_EQ(touchesBehind, c.reachesBehind ? 1 : 0);
        EXPECT_FALSE(item->isSelected());
    }
}

TEST_F(Menus, ThePressedPictureShowsWhileTheFingerIsOnTheItem) {
    Node* normal = item->getNormalImage();
    Node* pressed = item->getSelectedImage();
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(pressed->isVisible());

    harness.touchDown(0, {30, 30});
    EXPECT_TRUE(pressed->isVisible());
    EXPECT_FALSE(normal->isVisible());
    // No frame runs between a touch and its check: the pictures must swap within the event.
    harness.touchMove(0, {60, 60});
    EXPECT_TRUE(normal->isVisible());
    harness.touchMove(0, {30, 30});
    EXPECT_TRUE(pressed->isVisible());
    // The finger is on the item here, so a release would fire; a cancel must only restore the
    // normal picture.
    harness.touchCancel(0);
    EXPECT_TRUE(normal->isVisible());
    EXPECT_TRUE(presses.empty());
}

TEST_F(Menus, AnItemCanRemoveItsOwnMenuFromItsCallback) {
    // Takes the menu and the item out of the scene while the item's own callback is still running.
    // The step after the tap then runs a frame without them.
    item->setCallback([this](Ref*) { screenLayer->removeFromParent(); });
    harness.tap({30, 30});
    harness.step();
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}
